#include "impressao/textos.h"

namespace impressao::textos {

using i18n::RecursoTexto;

const RecursoTexto srecibo{"impressao.srecibo", "RECIBO"};
const RecursoTexto svalor{"impressao.svalor", "Valor"};
const RecursoTexto srecebide{"impressao.srecebide", "Recebi(emos) de"};
const RecursoTexto sendereco{"impressao.sendereco", "Endereço"};
const RecursoTexto simportancia{"impressao.simportancia", "A importancia de"};
const RecursoTexto sreferente{"impressao.sreferente", "Referente a"};
const RecursoTexto semitente{"impressao.semitente", "Emitente"};
const RecursoTexto scpfcnpj{"impressao.scpfcnpj", "CPF/CNPJ"};
const RecursoTexto sassinatura{"impressao.sassinatura", "Assinatura"};
const RecursoTexto srodape{"impressao.srodape", "Programa GRÁTIS para automação comercial - %s"};
const RecursoTexto sreferentetabela{"impressao.sreferentetabela", "CONFORME DISCRIMINAÇÃO ABAIXO"};
const RecursoTexto spagoem{"impressao.spagoem", "Pago em %s"};
const RecursoTexto spagoeme2e{"impressao.spagoeme2e", "Pago em %s - E2E %s"};
const RecursoTexto spagoemcheque{"impressao.spagoemcheque", "Pago em %s - Nº %s"};
const RecursoTexto spagoemreferencia{"impressao.spagoemreferencia", "Pago em %s - %s"};
const RecursoTexto stotalitens{"impressao.stotalitens", "TOTAL"};
const RecursoTexto ssubstitui{"impressao.ssubstitui", "Substitui o recibo Nº %s"};
const RecursoTexto scpfpagador{"impressao.scpfpagador", "CPF/CNPJ: %s"};
const RecursoTexto semailpagador{"impressao.semailpagador", "E-mail: %s"};

const RecursoTexto sinformetitulo{"impressao.sinformetitulo", "Informe de pagamentos - %s"};
const RecursoTexto sinformenenhum{"impressao.sinformenenhum", "Nenhum recibo emitido em %s."};
const RecursoTexto sinformenumero{"impressao.sinformenumero", "Número"};
const RecursoTexto sinformedata{"impressao.sinformedata", "Data"};
const RecursoTexto sinformeemitente{"impressao.sinformeemitente", "Emitente: %s"};
const RecursoTexto sinformecpfcnpj{"impressao.sinformecpfcnpj", "CPF/CNPJ: %s"};
const RecursoTexto sinformepagador{"impressao.sinformepagador", "Pagador: %s"};
const RecursoTexto sinformetotalmes{"impressao.sinformetotalmes", "Total por mês"};
const RecursoTexto sinformetotalano1{"impressao.sinformetotalano1", "Total do ano (%s recibo)"};
const RecursoTexto sinformetotalano{"impressao.sinformetotalano", "Total do ano (%s recibos)"};
const RecursoTexto sinformecancelados{"impressao.sinformecancelados", "Recibos cancelados (fora dos totais)"};
const RecursoTexto sinformecpfpagador{"impressao.sinformecpfpagador", "CPF/CNPJ do pagador: %s"};
const RecursoTexto sinformeespecies{"impressao.sinformeespecies", "Total por mês e por tipo"};
const RecursoTexto sinformetotal{"impressao.sinformetotal", "Total"};
const RecursoTexto sinformemes{"impressao.sinformemes", "Mês"};
const RecursoTexto sinformeano{"impressao.sinformeano", "Ano"};
const RecursoTexto sinformeoutros{"impressao.sinformeoutros", "Outros"};
const RecursoTexto sinformegeral{"impressao.sinformegeral", "Totais de todos os pagadores - %s"};
const RecursoTexto sinformepagadores{"impressao.sinformepagadores", "%s pagadores, %s recibos"};

}  // namespace impressao::textos
