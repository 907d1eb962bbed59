#!/usr/bin/env python3
"""Builds the program's PO catalogs of Qt's own texts, and the C++ table that
maps Qt's (context, source, disambiguation) to our keys, from Qt's installed
Brazilian Portuguese translations (qtbase_pt_BR.qm, turned into .ts by
lconvert). Runs at build time: nothing taken from Qt's translations is kept
in the source tree.

One catalog per Qt context, named EXTRANSLATION_<MODULE>:
  module      the context in lower case, keeping a-z, 0-9 and "_" only
              ("QPlatformTheme" -> "qplatformtheme")
  identifier  "s", then the ASCII letters and digits of the source text in
              lower case, at most 40 of them ("&Yes" -> "syes"); with a
              disambiguation, "_" and at most 20 of its letters and digits;
              when that is taken within the module, "_2", "_3", ... in the
              order of (source, disambiguation)
  key         module "." identifier
A numerus text (Qt's %n) becomes a plural entry: msgstr[0] for n <= 1,
msgstr[1] for the rest (Portuguese).

The catalogs are UTF-8 with CR LF line ends; each begins with a header entry;
every entry has a "#: key" line (after a "#. Qt: ..." line holding Qt's
disambiguation, if any), and a msgctxt with the key where the same
English text occurs twice in one catalog.

Texts that Qt's translations lack can be given in further .ts files of our
own (--complemento); they only fill gaps, never replace Qt's.

  gerar_catalogos_qt.py --ts qtbase_pt_BR.ts [--complemento x.ts] --listar
  gerar_catalogos_qt.py --ts qtbase_pt_BR.ts [--complemento x.ts] --saida DIR --cpp textos_qt.cpp
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ET

LARGURA = 79
MAX_FONTE = 40
MAX_DESAMBIGUACAO = 20


def letras_e_digitos(texto):
    return "".join(c.lower() for c in texto if c.isascii() and c.isalnum())


def nome_do_modulo(contexto):
    return "".join(c for c in contexto.lower() if c.isascii() and (c.isalnum() or c == "_"))


def texto_de(elemento):
    """The text of a .ts element; lconvert writes bytes it cannot put in XML
    as <byte value="x1b"/>."""
    if elemento is None:
        return ""
    partes = [elemento.text or ""]
    for filho in elemento:
        if filho.tag == "byte":
            valor = filho.get("value", "0")
            partes.append(chr(int(valor[1:], 16) if valor.startswith("x") else int(valor)))
        partes.append(filho.tail or "")
    return "".join(partes)


def ler_ts(caminho):
    """{context: [(source, disambiguation, forms)]}, translated texts only."""
    contextos = {}
    for contexto in ET.parse(caminho).getroot().iter("context"):
        nome = texto_de(contexto.find("name"))
        for msg in contexto.iter("message"):
            fonte = texto_de(msg.find("source"))
            desamb = texto_de(msg.find("comment"))
            traducao = msg.find("translation")
            if traducao is None or traducao.get("type") in ("unfinished", "obsolete", "vanished"):
                continue
            if msg.get("numerus") == "yes":
                formas = [texto_de(f) for f in traducao.iter("numerusform")]
                if not formas or not any(formas):
                    continue
                if len(formas) == 1:
                    formas.append(formas[0])
                formas = formas[:2]
            else:
                formas = [texto_de(traducao)]
                if not formas[0]:
                    continue
            contextos.setdefault(nome, []).append((fonte, desamb, formas))
    return contextos


def modulos(contextos):
    """[(module, context)] in a fixed order, modules unique."""
    usados = set()
    r = []
    for contexto in sorted(contextos):
        base = nome_do_modulo(contexto) or "qt"
        modulo, n = base, 2
        while modulo in usados:
            modulo, n = f"{base}{n}", n + 1
        usados.add(modulo)
        r.append((modulo, contexto))
    return r


def escapar_po(texto):
    especiais = {"\\": "\\\\", '"': '\\"', "\n": "\\n", "\t": "\\t", "\r": "\\r",
                 "\a": "\\a", "\b": "\\b", "\f": "\\f", "\v": "\\v"}
    r = []
    for c in texto:
        if c in especiais:
            r.append(especiais[c])
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            r.append("\\%03o" % ord(c))
        else:
            r.append(c)
    return "".join(r)


def quebrar(escapado, largura):
    """Cuts an escaped text after blanks into pieces of at most `largura`
    characters where it can (a piece without a blank stays long)."""
    pedacos = []
    while len(escapado) > largura:
        corte = escapado.rfind(" ", 0, largura)
        if corte < 0:
            corte = escapado.find(" ", largura)
            if corte < 0:
                break
        pedacos.append(escapado[: corte + 1])
        escapado = escapado[corte + 1:]
    pedacos.append(escapado)
    return pedacos


def partir_em_n(texto):
    """Splits at "\n" only, keeping it (str.splitlines cuts at more)."""
    partes, inicio = [], 0
    while True:
        i = texto.find("\n", inicio)
        if i < 0:
            if inicio < len(texto):
                partes.append(texto[inicio:])
            return partes
        partes.append(texto[inicio:i + 1])
        inicio = i + 1


def linhas_po(palavra, texto):
    """`palavra "texto"`, continued on further quoted lines when the text
    holds a line break before its end or does not fit in one line."""
    escapado = escapar_po(texto)
    interno = "\n" in texto[:-1]
    if not interno and len(palavra) + 3 + len(escapado) <= LARGURA:
        return [f'{palavra} "{escapado}"']
    linhas = [f'{palavra} ""']
    for trecho in partir_em_n(texto):
        linhas.extend(f'"{p}"' for p in quebrar(escapar_po(trecho), LARGURA - 2))
    return linhas


def cabecalho(contexto):
    campos = [
        "Project-Id-Version: Quarvel Recibo\n",
        "MIME-Version: 1.0\n",
        "Content-Type: text/plain; charset=UTF-8\n",
        "Content-Transfer-Encoding: 8bit\n",
        "Language-Team: Portuguese (Brazil)\n",
        "Language: pt_BR\n",
        "Plural-Forms: nplurals=2; plural=(n > 1);\n",
        f"X-Qt-Context: {contexto}\n",
    ]
    return ['msgid ""', 'msgstr ""'] + [f'"{escapar_po(c)}"' for c in campos]


def entradas_do_modulo(modulo, mensagens):
    """[(key, source, disambiguation, forms)] with unique keys."""
    usados = set()
    r = []
    for fonte, desamb, formas in sorted(mensagens, key=lambda m: (m[0], m[1])):
        ident = "s" + letras_e_digitos(fonte)[:MAX_FONTE]
        if desamb:
            ident += "_" + letras_e_digitos(desamb)[:MAX_DESAMBIGUACAO]
        base, n = ident, 2
        while ident in usados:
            ident, n = f"{base}_{n}", n + 1
        usados.add(ident)
        r.append((f"{modulo}.{ident}", fonte, desamb, formas))
    return r


def catalogo(contexto, entradas):
    repetidos = {}
    for _, fonte, _, _ in entradas:
        repetidos[fonte] = repetidos.get(fonte, 0) + 1
    linhas = cabecalho(contexto)
    for chave, fonte, desamb, formas in entradas:
        linhas.append("")
        if desamb:
            linhas.append(f"#. Qt: {desamb}")
        linhas.append(f"#: {chave}")
        if repetidos[fonte] > 1:
            linhas += linhas_po("msgctxt", chave)
        linhas += linhas_po("msgid", fonte)
        if len(formas) == 1:
            linhas += linhas_po("msgstr", formas[0])
        else:
            linhas += linhas_po("msgid_plural", fonte)
            for i, forma in enumerate(formas):
                linhas += linhas_po(f"msgstr[{i}]", forma)
    return "".join(l + "\r\n" for l in linhas)


def literal_cpp(texto):
    r = ['"']
    for b in texto if isinstance(texto, bytes) else texto.encode("utf-8"):
        if b == 0x5C:
            r.append("\\\\")
        elif b == 0x22:
            r.append('\\"')
        elif 0x20 <= b < 0x7F and b != 0x3F:  # "?" escaped: no trigraph can form
            r.append(chr(b))
        else:
            r.append("\\%03o" % b)
    r.append('"')
    return "".join(r)


def tabela_cpp(tabela):
    """The C++ table: every text once in one array of bytes, the records as
    offsets into it (no pointers, so nothing to relocate when the program is
    loaded), sorted by (context, source) as bytes so that the translator
    finds a text by binary search."""
    dados, onde = bytearray(), {}

    def trecho(texto):
        b = texto.encode("utf-8")
        if b not in onde:
            onde[b] = len(dados)
            dados.extend(b)
        return f"{{{onde[b]}, {len(b)}}}"

    # Stable: texts alike in context and source keep the catalogs' order.
    ordenada = sorted(tabela, key=lambda t: (t[0].encode("utf-8"), t[1].encode("utf-8")))
    registros = []
    for contexto, fonte, desamb, chave, numerus in ordenada:
        plural = chave + "[1]" if numerus else ""
        registros.append("    {" + ", ".join(trecho(t) for t in (contexto, fonte, desamb, chave, plural))
                         + "},")
    cpp = [
        "// Written at build time by tools/gerar_catalogos_qt.py from Qt's",
        "// Portuguese translations. Do not edit.",
        '#include "textos_qt.h"',
        "",
        "namespace i18n::detalhe {",
        "",
        "const char kDadosTextosQt[] =",
    ]
    for inicio in range(0, len(dados), 96):
        cpp.append("    " + literal_cpp(bytes(dados[inicio:inicio + 96])))
    cpp += [
        "    ;",
        "",
        "const TextoQt kTextosQt[] = {",
        *registros,
        "};",
        "",
        "const std::size_t kQuantidadeTextosQt = sizeof(kTextosQt) / sizeof(kTextosQt[0]);",
        "",
        "}  // namespace i18n::detalhe",
        "",
    ]
    return "\n".join(cpp)


def escrever(caminho, dados):
    with open(caminho, "wb") as f:
        f.write(dados)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--ts", required=True, help="Qt's translations as .ts (from lconvert)")
    p.add_argument("--complemento", action="append", default=[],
                   help="a .ts of our own for texts Qt's translations lack")
    p.add_argument("--listar", action="store_true", help="print the catalogs' names and stop")
    p.add_argument("--saida", help="folder of the catalogs")
    p.add_argument("--cpp", help="the C++ table to write")
    a = p.parse_args()

    contextos = ler_ts(a.ts)
    if not contextos:
        sys.exit(f"{a.ts}: no translated text")
    for complemento in a.complemento:
        for contexto, mensagens in ler_ts(complemento).items():
            existentes = {(m[0], m[1]) for m in contextos.get(contexto, [])}
            for m in mensagens:
                if (m[0], m[1]) in existentes:
                    print(f"{complemento}: {contexto} \"{m[0]}\" is in Qt's translations now",
                          file=sys.stderr)
                else:
                    contextos.setdefault(contexto, []).append(m)
    lista = modulos(contextos)
    if a.listar:
        for modulo, _ in lista:
            print("EXTRANSLATION_" + modulo.upper())
        return
    if not a.saida or not a.cpp:
        p.error("--saida and --cpp are needed unless --listar")

    os.makedirs(a.saida, exist_ok=True)
    tabela = []
    for modulo, contexto in lista:
        entradas = entradas_do_modulo(modulo, contextos[contexto])
        nome = os.path.join(a.saida, "EXTRANSLATION_" + modulo.upper())
        escrever(nome, catalogo(contexto, entradas).encode("utf-8"))
        for chave, fonte, desamb, formas in entradas:
            tabela.append((contexto, fonte, desamb, chave, len(formas) > 1))

    escrever(a.cpp, tabela_cpp(tabela).encode("utf-8"))


if __name__ == "__main__":
    main()
