// The texts of the paper (the receipt and the year's statement) as resource
// strings of the module "impressao". Their defaults are the Portuguese that
// the program prints; no catalog holds their keys today, so they print as
// they stand, and an embedded catalog with an entry under one of their keys
// would replace it at start-up like any other. "%s" takes the arguments of
// i18n::Formatar.
#pragma once

#include "i18n/tabelarecursos.h"

namespace impressao::textos {

// The receipt.
extern const i18n::RecursoTexto srecibo;             // "RECIBO"
extern const i18n::RecursoTexto svalor;              // "Valor"
extern const i18n::RecursoTexto srecebide;           // "Recebi(emos) de"
extern const i18n::RecursoTexto sendereco;           // "Endereço"
extern const i18n::RecursoTexto simportancia;        // "A importancia de"
extern const i18n::RecursoTexto sreferente;          // "Referente a"
extern const i18n::RecursoTexto semitente;           // "Emitente"
extern const i18n::RecursoTexto scpfcnpj;            // "CPF/CNPJ"
extern const i18n::RecursoTexto sassinatura;         // "Assinatura"
extern const i18n::RecursoTexto srodape;             // "Programa GRÁTIS para automação comercial - %s"
extern const i18n::RecursoTexto sreferentetabela;    // "CONFORME DISCRIMINAÇÃO ABAIXO"
extern const i18n::RecursoTexto spagoem;             // "Pago em %s"
extern const i18n::RecursoTexto spagoeme2e;          // "Pago em %s - E2E %s"
extern const i18n::RecursoTexto spagoemcheque;       // "Pago em %s - Nº %s"
extern const i18n::RecursoTexto spagoemreferencia;   // "Pago em %s - %s"
extern const i18n::RecursoTexto stotalitens;         // "TOTAL"
extern const i18n::RecursoTexto ssubstitui;          // "Substitui o recibo Nº %s"
extern const i18n::RecursoTexto scpfpagador;         // "CPF/CNPJ: %s"
extern const i18n::RecursoTexto semailpagador;       // "E-mail: %s"
// The year's statement.
extern const i18n::RecursoTexto sinformetitulo;      // "Informe de pagamentos - %s"
extern const i18n::RecursoTexto sinformenenhum;      // "Nenhum recibo emitido em %s."
extern const i18n::RecursoTexto sinformenumero;      // "Número"
extern const i18n::RecursoTexto sinformedata;        // "Data"
extern const i18n::RecursoTexto sinformeemitente;    // "Emitente: %s"
extern const i18n::RecursoTexto sinformecpfcnpj;     // "CPF/CNPJ: %s"
extern const i18n::RecursoTexto sinformepagador;     // "Pagador: %s"
extern const i18n::RecursoTexto sinformetotalmes;    // "Total por mês"
extern const i18n::RecursoTexto sinformetotalano1;   // "Total do ano (%s recibo)"
extern const i18n::RecursoTexto sinformetotalano;    // "Total do ano (%s recibos)"
extern const i18n::RecursoTexto sinformecancelados;  // "Recibos cancelados (fora dos totais)"
extern const i18n::RecursoTexto sinformecpfpagador;  // "CPF/CNPJ do pagador: %s"
extern const i18n::RecursoTexto sinformeespecies;    // "Total por mês e por tipo"
extern const i18n::RecursoTexto sinformetotal;       // "Total"
extern const i18n::RecursoTexto sinformemes;         // "Mês"
extern const i18n::RecursoTexto sinformeano;         // "Ano"
extern const i18n::RecursoTexto sinformeoutros;      // "Outros"
extern const i18n::RecursoTexto sinformegeral;       // "Totais de todos os pagadores - %s"
extern const i18n::RecursoTexto sinformepagadores;   // "%s pagadores, %s recibos"

}  // namespace impressao::textos
