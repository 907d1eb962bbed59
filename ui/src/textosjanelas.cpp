#include "ui/textosjanelas.h"

#include <iterator>
#include <string>
#include <vector>

#include "recibo/recibo.h"

namespace ui::textos {

const i18n::RecursoTexto slbllocal{"uformprincipal.slbllocal", "Local"};
const i18n::RecursoTexto slblvalor{"uformprincipal.slblvalor", "Valor"};
const i18n::RecursoTexto slbldestinatario{"uformprincipal.slbldestinatario", "Recebi(emos) de"};
const i18n::RecursoTexto slbldestendereco{"uformprincipal.slbldestendereco", "Endereço"};
const i18n::RecursoTexto slblvalorextenso{"uformprincipal.slblvalorextenso", "A importância de"};
const i18n::RecursoTexto slblreferente{"uformprincipal.slblreferente", "Referente a"};
const i18n::RecursoTexto slblemitente{"uformprincipal.slblemitente", "Emitente"};
const i18n::RecursoTexto slblcpf{"uformprincipal.slblcpf", "CPF/CNPJ"};
const i18n::RecursoTexto slblemitendereco{"uformprincipal.slblemitendereco", "Endereço"};
const i18n::RecursoTexto slbldata{"uformprincipal.slbldata", "Data"};
const i18n::RecursoTexto slblpropaganda{"uformprincipal.slblpropaganda", "Quarvel Merkato - Controle de estoque GRÁTIS"};
const i18n::RecursoTexto sbtnimprimir{"uformprincipal.sbtnimprimir", "Imprimir"};
const i18n::RecursoTexto sbtnsair{"uformprincipal.sbtnsair", "Sair"};
const i18n::RecursoTexto sbtnrecibos{"uformprincipal.sbtnrecibos", "Recibos emitidos"};
const i18n::RecursoTexto sbtnsalvarpdf{"uformprincipal.sbtnsalvarpdf", "Salvar PDF"};
const i18n::RecursoTexto sbtnnovorecibo{"uformprincipal.sbtnnovorecibo", "Novo recibo"};


const i18n::RecursoTexto svisualizar{"janelas.svisualizar", "Visualizar"};
const i18n::RecursoTexto sdicavisualizar{"janelas.sdicavisualizar", "Visualizar o recibo antes de emitir (%s)"};
const i18n::RecursoTexto sdicarecibos{"janelas.sdicarecibos", "Recibos emitidos (%s)"};
const i18n::RecursoTexto sdicasalvarpdf{"janelas.sdicasalvarpdf", "Salvar PDF (%s)"};
const i18n::RecursoTexto sdicanovorecibo{"janelas.sdicanovorecibo", "Novo recibo (%s)"};
const i18n::RecursoTexto sdiscriminar{"janelas.sdiscriminar", "Discriminar"};
const i18n::RecursoTexto sdicadiscriminar{"janelas.sdicadiscriminar", "Discriminar: aluguel, condomínio, IPTU... (%s)"};
const i18n::RecursoTexto ssomaitens{"janelas.ssomaitens", "A soma dos itens (Discriminar, %s)"};
const i18n::RecursoTexto sacaopagamento{"janelas.sacaopagamento", "Forma de pagamento (%s): %s"};
const i18n::RecursoTexto spagamentonaoinformado{"janelas.spagamentonaoinformado", "não informada"};
const i18n::RecursoTexto sformaereferencia{"janelas.sformaereferencia", "%s - %s"};
const i18n::RecursoTexto sconfiguracoes{"janelas.sconfiguracoes", "Configurações"};
const i18n::RecursoTexto sdicaconfiguracoes{"janelas.sdicaconfiguracoes", "As opções do programa: onde fica o livro de recibos, duas vias por folha (%s)"};
const i18n::RecursoTexto sglifopagamento{"janelas.sglifopagamento", "R$"};
const i18n::RecursoTexto svalorlido{"janelas.svalorlido", "\"%s\" foi lido como %s: confira o valor"};
const i18n::RecursoTexto stextocortado{"janelas.stextocortado", "Texto cortado: este campo aceita até %s caracteres"};
const i18n::RecursoTexto sdatadistante{"janelas.sdatadistante", "Data a mais de um ano de hoje: confira o ano"};

const i18n::RecursoTexto sformapagamento{"janelas.sformapagamento", "Forma de pagamento"};
const i18n::RecursoTexto sformapagamentorotulo{"janelas.sformapagamentorotulo", "&Forma de pagamento"};
const i18n::RecursoTexto sreferenciarotulo{"janelas.sreferenciarotulo", "&Referência"};
const i18n::RecursoTexto sdicaformapagamento{"janelas.sdicaformapagamento", "Como o valor foi pago; \"Não informada\" não imprime nada"};
const i18n::RecursoTexto spadraopagamento{"janelas.spadraopagamento", "&Usar esta forma em cada recibo novo"};
const i18n::RecursoTexto sdicapadraopagamento{"janelas.sdicapadraopagamento", "Novo recibo e um novo pagador começam com esta forma; desmarcada, com \"Não informada\""};
const i18n::RecursoTexto snaoinformada{"janelas.snaoinformada", "Não informada"};
const i18n::RecursoTexto sexemplopix{"janelas.sexemplopix", "E2E: E + ISPB + aaaammddhhmm + 11"};
const i18n::RecursoTexto snumerocheque{"janelas.snumerocheque", "Número do cheque"};
const i18n::RecursoTexto sopcional{"janelas.sopcional", "Opcional"};
const i18n::RecursoTexto sdicareferenciapix{"janelas.sdicareferenciapix", "Identificador fim a fim (E2E) do PIX, 32 caracteres; opcional"};
const i18n::RecursoTexto sdicareferencia{"janelas.sdicareferencia", "Número do cheque ou outra referência do pagamento; opcional"};
const i18n::RecursoTexto sformadinheiro{"janelas.sformadinheiro", "Dinheiro"};
const i18n::RecursoTexto sformapix{"janelas.sformapix", "PIX"};
const i18n::RecursoTexto sformatransferencia{"janelas.sformatransferencia", "Transferência"};
const i18n::RecursoTexto sformacheque{"janelas.sformacheque", "Cheque"};
const i18n::RecursoTexto sformacartao{"janelas.sformacartao", "Cartão"};
const i18n::RecursoTexto sformaboleto{"janelas.sformaboleto", "Boleto"};

const i18n::RecursoTexto sduasvias{"janelas.sduasvias", "Duas vias por folha"};
const i18n::RecursoTexto sdicaduasvias{"janelas.sdicaduasvias", "Cada recibo sai duas vezes na mesma folha, com uma linha de corte entre as vias"};
const i18n::RecursoTexto stimbrerotulo{"janelas.stimbrerotulo", "&Timbre"};
const i18n::RecursoTexto sdicatimbre{"janelas.sdicatimbre", "Imagem (PNG, JPEG ou SVG) impressa nas duas vias, ao lado de \"RECIBO\", e no informe anual"};
const i18n::RecursoTexto ssemtimbre{"janelas.ssemtimbre", "Nenhum: os recibos saem sem timbre"};
const i18n::RecursoTexto spreviatimbre{"janelas.spreviatimbre", "O timbre como sai no recibo"};
const i18n::RecursoTexto sescolhertimbre{"janelas.sescolhertimbre", "&Escolher…"};
const i18n::RecursoTexto sremovertimbre{"janelas.sremovertimbre", "&Remover"};
const i18n::RecursoTexto stituloescolhertimbre{"janelas.stituloescolhertimbre", "Escolher o timbre"};
const i18n::RecursoTexto sfiltrotimbre{"janelas.sfiltrotimbre", "Imagens PNG, JPEG ou SVG (*.png *.jpg *.jpeg *.svg)"};
const i18n::RecursoTexto sabalivro{"janelas.sabalivro", "&Livro de recibos"};
const i18n::RecursoTexto sabaimpressao{"janelas.sabaimpressao", "&Impressão"};
const i18n::RecursoTexto slivrolocal{"janelas.slivrolocal", "Neste computador (%s)"};
const i18n::RecursoTexto slivroservidor{"janelas.slivroservidor", "Num servidor PostgreSQL, uma numeração para todas as mesas"};
const i18n::RecursoTexto sdicalivroservidor{"janelas.sdicalivroservidor", "As mesas do escritório que usam o mesmo servidor e banco numeram os recibos juntas"};
const i18n::RecursoTexto shostrotulo{"janelas.shostrotulo", "&Servidor"};
const i18n::RecursoTexto sdicahost{"janelas.sdicahost", "Nome ou endereço do servidor, ou a pasta do seu socket (/run/postgresql); vazio: o socket deste computador"};
const i18n::RecursoTexto sportarotulo{"janelas.sportarotulo", "P&orta"};
const i18n::RecursoTexto sportapadrao{"janelas.sportapadrao", "5432"};
const i18n::RecursoTexto sbancorotulo{"janelas.sbancorotulo", "&Banco"};
const i18n::RecursoTexto sbancopadrao{"janelas.sbancopadrao", "o nome do usuário"};
const i18n::RecursoTexto susuariorotulo{"janelas.susuariorotulo", "&Usuário"};
const i18n::RecursoTexto ssslrotulo{"janelas.ssslrotulo", "SS&L (sslmode)"};
const i18n::RecursoTexto sservicorotulo{"janelas.sservicorotulo", "Ser&viço"};
const i18n::RecursoTexto sdicaservico{"janelas.sdicaservico", "Uma seção do arquivo de serviços (pg_service.conf), que pode guardar a senha"};
const i18n::RecursoTexto ssenhanuncaguardada{"janelas.ssenhanuncaguardada", "A senha nunca é guardada aqui nem no recibo.ini: ponha-a em ~/.pgpass ou num arquivo de serviço (pg_service.conf)."};
// Where libpq reads the passwords on Windows.
const i18n::RecursoTexto ssenhanuncaguardadawindows{"janelas.ssenhanuncaguardadawindows", "A senha nunca é guardada aqui nem no recibo.ini: ponha-a em %APPDATA%\\postgresql\\pgpass.conf ou num arquivo de serviço (pg_service.conf)."};
const i18n::RecursoTexto stestarconexao{"janelas.stestarconexao", "&Testar conexão"};
const i18n::RecursoTexto sdicatestarconexao{"janelas.sdicatestarconexao", "Conecta ao servidor com estes dados e diz o que há nele, sem gravar nada"};
const i18n::RecursoTexto sresultadoteste{"janelas.sresultadoteste", "Resultado do teste de conexão"};
const i18n::RecursoTexto sservidorincompleto{"janelas.sservidorincompleto", "Diga o servidor, o banco, o usuário ou o serviço do livro"};
const i18n::RecursoTexto ssslpadrao{"janelas.ssslpadrao", "Padrão (prefer)"};
const i18n::RecursoTexto sssldisable{"janelas.sssldisable", "disable: sem criptografia"};
const i18n::RecursoTexto ssslallow{"janelas.ssslallow", "allow: criptografia se o servidor pedir"};
const i18n::RecursoTexto ssslprefer{"janelas.ssslprefer", "prefer: criptografia quando houver"};
const i18n::RecursoTexto ssslrequire{"janelas.ssslrequire", "require: sempre criptografia"};
const i18n::RecursoTexto ssslverifyca{"janelas.ssslverifyca", "verify-ca: criptografia e certificado conferido"};
const i18n::RecursoTexto ssslverifyfull{"janelas.ssslverifyfull", "verify-full: criptografia, certificado e nome conferidos"};
const i18n::RecursoTexto stitulolivroservidor{"janelas.stitulolivroservidor", "%s - Livro: servidor %s"};
const i18n::RecursoTexto sconfirmarcopialivro{"janelas.sconfirmarcopialivro", "Copiar os %s recibos do livro deste computador (%s) para o livro vazio do servidor %s?\n\nO livro deste computador fica como está; a numeração continua no servidor."};

const i18n::RecursoTexto sdescricao{"janelas.sdescricao", "Descrição"};
const i18n::RecursoTexto svalor{"janelas.svalor", "Valor"};
const i18n::RecursoTexto sdescricaoitem{"janelas.sdescricaoitem", "Descrição do item %s"};
const i18n::RecursoTexto sdicadescricaoitem{"janelas.sdicadescricaoitem", "O que foi pago: escolha ou digite"};
const i18n::RecursoTexto svaloritem{"janelas.svaloritem", "Valor do item %s"};
const i18n::RecursoTexto sdicavaloritem{"janelas.sdicavaloritem", "Valor do item; um desconto com \"-\" na frente"};
const i18n::RecursoTexto sremoveritens{"janelas.sremoveritens", "Remover itens"};
const i18n::RecursoTexto sremoveritenspergunta{"janelas.sremoveritenspergunta", "Remover todos os itens? O valor volta a ser digitado."};
const i18n::RecursoTexto sdicaremoveritens{"janelas.sdicaremoveritens", "Apaga todas as linhas: o valor volta a ser digitado"};
const i18n::RecursoTexto stotalitens{"janelas.stotalitens", "Total: %s"};
const i18n::RecursoTexto sitemaluguel{"janelas.sitemaluguel", "Aluguel"};
const i18n::RecursoTexto sitemcondominio{"janelas.sitemcondominio", "Condomínio"};
const i18n::RecursoTexto sitemiptu{"janelas.sitemiptu", "IPTU"};
const i18n::RecursoTexto sitemagua{"janelas.sitemagua", "Água"};
const i18n::RecursoTexto sitemluz{"janelas.sitemluz", "Luz"};
const i18n::RecursoTexto sitemmulta{"janelas.sitemmulta", "Multa"};
const i18n::RecursoTexto sitemjuros{"janelas.sitemjuros", "Juros"};
const i18n::RecursoTexto sitemdesconto{"janelas.sitemdesconto", "Desconto"};

const i18n::RecursoTexto srecibosemitidos{"janelas.srecibosemitidos", "Recibos emitidos"};
const i18n::RecursoTexto sdicabusca{"janelas.sdicabusca", "Pagador, referente a, número ou valor"};
const i18n::RecursoTexto speriodo{"janelas.speriodo", "Período de"};
const i18n::RecursoTexto sate{"janelas.sate", "até"};
const i18n::RecursoTexto sreimprimir{"janelas.sreimprimir", "Reimprimir"};
const i18n::RecursoTexto sexportarcsv{"janelas.sexportarcsv", "Exportar CSV"};
const i18n::RecursoTexto sfechar{"janelas.sfechar", "Fechar"};
const i18n::RecursoTexto ssubstituidopor{"janelas.ssubstituidopor", " (substituído pelo Nº %s)"};
const i18n::RecursoTexto ssubstitui{"janelas.ssubstitui", " (substitui o Nº %s)"};
const i18n::RecursoTexto sfiltrocsv{"janelas.sfiltrocsv", "Planilhas CSV (*.csv)"};
const i18n::RecursoTexto sarquivocsv{"janelas.sarquivocsv", "Recibos emitidos.csv"};
const i18n::RecursoTexto scancelarrecibotitulo{"janelas.scancelarrecibotitulo", "Cancelar recibo"};
const i18n::RecursoTexto sdicacancelarrecibo{"janelas.sdicacancelarrecibo", "Cancelar o recibo selecionado, com o motivo (Delete)"};
const i18n::RecursoTexto scorrigir{"janelas.scorrigir", "Corrigir"};
const i18n::RecursoTexto sdicacorrigir{"janelas.sdicacorrigir", "Levar os textos do recibo selecionado para a janela do recibo; ao emitir, ele recebe um novo número e este é cancelado"};
const i18n::RecursoTexto sdicamotivo{"janelas.sdicamotivo", "O motivo fica no livro com o recibo cancelado"};
const i18n::RecursoTexto smotivo{"janelas.smotivo", "Motivo do cancelamento"};
const i18n::RecursoTexto svoltar{"janelas.svoltar", "Voltar"};
const i18n::RecursoTexto stotais{"janelas.stotais", "%s %s · Total %s"};
const i18n::RecursoTexto srecibo{"janelas.srecibo", "recibo"};
const i18n::RecursoTexto srecibos{"janelas.srecibos", "recibos"};
const i18n::RecursoTexto scancelados{"janelas.scancelados", " · Cancelados: %s (%s)"};
const i18n::RecursoTexto stotaisnome{"janelas.stotaisnome", "Totais da lista"};
const i18n::RecursoTexto stotaislendo{"janelas.stotaislendo", "…"};
const i18n::RecursoTexto smigrandolivro{"janelas.smigrandolivro", "Atualizando o livro de recibos %s para esta versão do programa: passo %s de %s. O que já foi feito fica guardado, mesmo que o programa seja fechado."};
const i18n::RecursoTexto scopiandolivro{"janelas.scopiandolivro", "Copiando %s recibos para o servidor %s…"};
const i18n::RecursoTexto sdicatotais{"janelas.sdicatotais", "Quantos recibos a lista tem e o total deles; os cancelados à parte"};
const i18n::RecursoTexto semitirdenovo{"janelas.semitirdenovo", "Emitir de novo"};
const i18n::RecursoTexto sdicaemitirdenovo{"janelas.sdicaemitirdenovo", "Copia o recibo para a janela principal como o do mês seguinte (Ctrl+duplo clique)"};
const i18n::RecursoTexto sinformeanual{"janelas.sinformeanual", "Informe anual"};
const i18n::RecursoTexto sdicainformeanual{"janelas.sdicainformeanual", "Os recibos de um ano de um pagador, com os totais, em PDF"};
const i18n::RecursoTexto sdicaano{"janelas.sdicaano", "O ano dos recibos"};
const i18n::RecursoTexto stodospagadores{"janelas.stodospagadores", "Todos os pagadores"};
const i18n::RecursoTexto sdicapagadorinforme{"janelas.sdicapagadorinforme", "O nome do pagador como está no livro; vazio para todos"};
const i18n::RecursoTexto sanorotulo{"janelas.sanorotulo", "&Ano"};
const i18n::RecursoTexto spagadorrotulo{"janelas.spagadorrotulo", "&Pagador"};
const i18n::RecursoTexto sfiltropdf{"janelas.sfiltropdf", "PDF (*.pdf)"};
const i18n::RecursoTexto sarquivoinforme{"janelas.sarquivoinforme", "%s.pdf"};
const i18n::RecursoTexto sarquivoinformepagador{"janelas.sarquivoinformepagador", "%s - %s.pdf"};
const i18n::RecursoTexto sgravandoinforme{"janelas.sgravandoinforme", "Gravando o informe de %s…"};
const i18n::RecursoTexto sdicacopiarlivro{"janelas.sdicacopiarlivro", "Copia o livro deste computador (%s) para o livro vazio do servidor"};
const i18n::RecursoTexto sordenarnumero{"janelas.sordenarnumero", "Ordenar por número"};
const i18n::RecursoTexto sordenardata{"janelas.sordenardata", "Ordenar por data"};
const i18n::RecursoTexto sdicaordenardata{"janelas.sdicaordenardata", "Os recibos pela data, os mais recentes primeiro; de novo, os mais antigos primeiro"};
const i18n::RecursoTexto sdadospagador{"janelas.sdadospagador", "Dados do pagador"};
const i18n::RecursoTexto sdicadadospagador{"janelas.sdicadadospagador", "Dados do pagador: CPF/CNPJ e e-mail (%s)"};
const i18n::RecursoTexto sdadospagadorcom{"janelas.sdadospagadorcom", "Dados do pagador (%s): %s"};
const i18n::RecursoTexto spartecpfpagador{"janelas.spartecpfpagador", "CPF/CNPJ %s"};
const i18n::RecursoTexto sparteemailpagador{"janelas.sparteemailpagador", "e-mail %s"};
const i18n::RecursoTexto scampopagadorcom{"janelas.scampopagadorcom", "%s (dados do pagador: %s)"};
const i18n::RecursoTexto scpfpagadorrotulo{"janelas.scpfpagadorrotulo", "CPF/CNPJ do pagador:"};
const i18n::RecursoTexto semailpagadorrotulo{"janelas.semailpagadorrotulo", "E-mail do pagador:"};
const i18n::RecursoTexto sdicacpfpagador{"janelas.sdicacpfpagador", "O CPF ou CNPJ de quem pagou, conferido como o do emitente; em branco, nenhum"};
const i18n::RecursoTexto sdicaemailpagador{"janelas.sdicaemailpagador", "Para onde o recibo pode ser enviado; em branco, nenhum"};
const i18n::RecursoTexto semailinvalido{"janelas.semailinvalido", "\"%s\" não parece um endereço de e-mail: confira o nome, a @ e o domínio (exemplo: maria@provedor.com.br)"};
const i18n::RecursoTexto sdicaconfiguracoeshistorico{"janelas.sdicaconfiguracoeshistorico", "As opções do programa: onde fica o livro de recibos, duas vias por folha"};

QString TextoFormaPagamento(std::string_view forma) {
  // In the order of recibo::kFormasPagamento.
  static const i18n::RecursoTexto* const kNomes[] = {&sformadinheiro, &sformapix,    &sformatransferencia,
                                                     &sformacheque,   &sformacartao, &sformaboleto};
  static_assert(std::size(kNomes) == std::size(recibo::kFormasPagamento));
  for (std::size_t i = 0; i < std::size(kNomes); ++i) {
    if (forma == recibo::kFormasPagamento[i]) return Texto(*kNomes[i]);
  }
  return QString::fromUtf8(forma.data(), static_cast<qsizetype>(forma.size()));
}

QString Texto(const i18n::RecursoTexto& texto) {
  const std::string_view t = texto.Texto();
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QString Texto(const i18n::RecursoTexto& texto, std::initializer_list<QString> valores) {
  std::vector<std::string> a;
  for (const QString& v : valores) a.push_back(v.toStdString());
  // i18n::Formatar takes its arguments as a list written out.
  switch (a.size()) {
    case 0:
      return Texto(texto);
    case 1:
      return QString::fromStdString(i18n::Formatar(texto.Texto(), {a[0]}));
    case 2:
      return QString::fromStdString(i18n::Formatar(texto.Texto(), {a[0], a[1]}));
    default:
      return QString::fromStdString(i18n::Formatar(texto.Texto(), {a[0], a[1], a[2]}));
  }
}

}  // namespace ui::textos
