// Times the most used npm packages for CPF/CNPJ validation and for amounts in
// Portuguese words on the inputs of bench_brtext, and sets them against the
// C++ figures.
//
//   node pares.mjs <inputs folder> [bench_brtext JSON output]
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';
import extenso from 'extenso';
import numeroPorExtenso from 'numero-por-extenso';
import { cpf, cnpj } from 'cpf-cnpj-validator';
import * as fnandoCpf from '@fnando/cpf';
import * as fnandoCnpj from '@fnando/cnpj';

const [pasta, jsonCpp] = process.argv.slice(2);
if (!pasta) {
  console.error('usage: node pares.mjs <inputs folder> [bench_brtext.json]');
  process.exit(2);
}
const linhas = (nome) => readFileSync(`${pasta}/${nome}`, 'utf8').split('\n').filter((l) => l !== '');

// Ten-thousandths to the reais text the packages take ("1234.56"), rounded
// as brtext rounds: half a centavo up.
const valores = linhas('valores.txt').map((l) => {
  const centavos = (BigInt(l) + 50n) / 100n;
  return `${centavos / 100n}.${String(centavos % 100n).padStart(2, '0')}`;
});
const valoresNumero = valores.map(Number);
const documentos = linhas('documentos.txt');

// Calls per second of f over the inputs, after a warm-up, for about a second.
function medir(entradas, f) {
  let sumidouro = 0;
  const rodada = () => {
    for (let i = 0; i < entradas.length; i++) sumidouro += f(entradas[i]) ? 1 : 0;
  };
  for (let k = 0; k < 3; k++) rodada();
  let chamadas = 0;
  const inicio = performance.now();
  let agora = inicio;
  while (agora - inicio < 1000) {
    rodada();
    chamadas += entradas.length;
    agora = performance.now();
  }
  if (sumidouro < 0) console.log(sumidouro);
  return chamadas / ((agora - inicio) / 1000);
}

const digitos = (s) => s.replace(/\D/g, '');
const pares = {
  ValorPorExtenso: {
    extenso: medir(valores, (v) => extenso(v, { mode: 'currency' }).length),
    'numero-por-extenso': medir(valoresNumero, (v) =>
      v === 0 ? 0 : numeroPorExtenso.porExtenso(v, numeroPorExtenso.estilo.monetario).length),
  },
  CPFOuCNPJValido: {
    'cpf-cnpj-validator': medir(documentos, (d) => cpf.isValid(d) || cnpj.isValid(d)),
    '@fnando/cpf+cnpj': medir(documentos, (d) => fnandoCpf.isValid(d) || fnandoCnpj.isValid(d)),
  },
  FormatarCPFOuCNPJ: {
    'cpf-cnpj-validator': medir(documentos, (d) => {
      const n = digitos(d).length;
      return (n === 11 ? cpf.format(d) : n === 14 ? cnpj.format(d) : d).length;
    }),
    '@fnando/cpf+cnpj': medir(documentos, (d) => {
      const n = digitos(d).length;
      return (n === 11 ? fnandoCpf.format(d) : n === 14 ? fnandoCnpj.format(d) : d).length;
    }),
  },
};

const cpp = {};
if (jsonCpp) {
  for (const b of JSON.parse(readFileSync(jsonCpp, 'utf8')).benchmarks) {
    cpp[b.name.replace(/^BM_/, '')] = b.items_per_second;
  }
}

const fmt = (x) => Math.round(x).toLocaleString('en-US').padStart(14);
for (const [rotina, pacotes] of Object.entries(pares)) {
  const nosso = cpp[rotina];
  console.log(`\n${rotina}`);
  if (nosso) console.log(`  ${'brtext (C++)'.padEnd(22)}${fmt(nosso)} calls/s`);
  for (const [pacote, porSegundo] of Object.entries(pacotes)) {
    const razao = nosso ? `   brtext ${(nosso / porSegundo).toFixed(1)}x` : '';
    console.log(`  ${pacote.padEnd(22)}${fmt(porSegundo)} calls/s${razao}`);
  }
}
