// The windows' own texts: captions, tooltips, accessible names and the
// texts of their dialogs, as resource strings of the module "janelas"; the
// receipt window's captions (its definition's, definicaojanela.h) of the
// window's own module "uformprincipal". Their defaults are the program's
// Portuguese; a catalog may replace them.
#pragma once

#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>

#include "i18n/tabelarecursos.h"

namespace ui::textos {

// The receipt window's labels, promotional caption and buttons.
extern const i18n::RecursoTexto slbllocal;         // "Local"
extern const i18n::RecursoTexto slblvalor;         // "Valor"
extern const i18n::RecursoTexto slbldestinatario;  // "Recebi(emos) de"
extern const i18n::RecursoTexto slbldestendereco;  // "Endereço" (the payer's)
extern const i18n::RecursoTexto slblvalorextenso;  // "A importância de"
extern const i18n::RecursoTexto slblreferente;     // "Referente a"
extern const i18n::RecursoTexto slblemitente;      // "Emitente"
extern const i18n::RecursoTexto slblcpf;           // "CPF/CNPJ"
extern const i18n::RecursoTexto slblemitendereco;  // "Endereço" (the issuer's)
extern const i18n::RecursoTexto slbldata;          // "Data"
extern const i18n::RecursoTexto slblpropaganda;    // "Quarvel Merkato - Controle de estoque GRÁTIS"
extern const i18n::RecursoTexto sbtnimprimir;      // "Imprimir"
extern const i18n::RecursoTexto sbtnsair;          // "Sair"
extern const i18n::RecursoTexto sbtnrecibos;       // "Recibos emitidos"
extern const i18n::RecursoTexto sbtnsalvarpdf;     // "Salvar PDF"
extern const i18n::RecursoTexto sbtnnovorecibo;    // "Novo recibo"

// Main window.
extern const i18n::RecursoTexto svisualizar;
extern const i18n::RecursoTexto sdicavisualizar;
extern const i18n::RecursoTexto sdicarecibos;
extern const i18n::RecursoTexto sdicasalvarpdf;
extern const i18n::RecursoTexto sdicanovorecibo;
extern const i18n::RecursoTexto sdiscriminar;
extern const i18n::RecursoTexto sdicadiscriminar;
extern const i18n::RecursoTexto ssomaitens;
extern const i18n::RecursoTexto sacaopagamento;
extern const i18n::RecursoTexto spagamentonaoinformado;
extern const i18n::RecursoTexto sformaereferencia;
extern const i18n::RecursoTexto sconfiguracoes;
extern const i18n::RecursoTexto sdicaconfiguracoes;
extern const i18n::RecursoTexto sglifopagamento;  // "R$", drawn on the payment form's glyph
extern const i18n::RecursoTexto svalorlido;       // the amount field's tooltip for a reading that drops digits or a sign
extern const i18n::RecursoTexto stextocortado;    // a field's tooltip and message when typed or pasted text is cut
extern const i18n::RecursoTexto sdatadistante;    // the date field's tooltip for a far date

// The payment form.
extern const i18n::RecursoTexto sformapagamento;
extern const i18n::RecursoTexto sformapagamentorotulo;
extern const i18n::RecursoTexto sreferenciarotulo;
extern const i18n::RecursoTexto sdicaformapagamento;
extern const i18n::RecursoTexto spadraopagamento;
extern const i18n::RecursoTexto sdicapadraopagamento;
extern const i18n::RecursoTexto snaoinformada;
extern const i18n::RecursoTexto sexemplopix;
extern const i18n::RecursoTexto snumerocheque;
extern const i18n::RecursoTexto sopcional;
extern const i18n::RecursoTexto sdicareferenciapix;
extern const i18n::RecursoTexto sdicareferencia;
// The names of the payment forms as the windows show them; the receipt
// keeps the form's own name (recibo::kFormasPagamento).
extern const i18n::RecursoTexto sformadinheiro;
extern const i18n::RecursoTexto sformapix;
extern const i18n::RecursoTexto sformatransferencia;
extern const i18n::RecursoTexto sformacheque;
extern const i18n::RecursoTexto sformacartao;
extern const i18n::RecursoTexto sformaboleto;

// The settings.
extern const i18n::RecursoTexto sduasvias;
extern const i18n::RecursoTexto sdicaduasvias;
// The issuer's letterhead.
extern const i18n::RecursoTexto stimbrerotulo;
extern const i18n::RecursoTexto sdicatimbre;
extern const i18n::RecursoTexto ssemtimbre;
extern const i18n::RecursoTexto spreviatimbre;
extern const i18n::RecursoTexto sescolhertimbre;
extern const i18n::RecursoTexto sremovertimbre;
extern const i18n::RecursoTexto stituloescolhertimbre;
extern const i18n::RecursoTexto sfiltrotimbre;
// Their sections, and where the receipt book is.
extern const i18n::RecursoTexto sabalivro;
extern const i18n::RecursoTexto sabaimpressao;
extern const i18n::RecursoTexto slivrolocal;
extern const i18n::RecursoTexto slivroservidor;
extern const i18n::RecursoTexto sdicalivroservidor;
extern const i18n::RecursoTexto shostrotulo;
extern const i18n::RecursoTexto sdicahost;
extern const i18n::RecursoTexto sportarotulo;
extern const i18n::RecursoTexto sportapadrao;
extern const i18n::RecursoTexto sbancorotulo;
extern const i18n::RecursoTexto sbancopadrao;
extern const i18n::RecursoTexto susuariorotulo;
extern const i18n::RecursoTexto ssslrotulo;
extern const i18n::RecursoTexto sservicorotulo;
extern const i18n::RecursoTexto sdicaservico;
extern const i18n::RecursoTexto ssenhanuncaguardada;
extern const i18n::RecursoTexto ssenhanuncaguardadawindows;
extern const i18n::RecursoTexto stestarconexao;
extern const i18n::RecursoTexto sdicatestarconexao;
extern const i18n::RecursoTexto sresultadoteste;
extern const i18n::RecursoTexto sservidorincompleto;
// The sslmode choices, in libpq's order from none to the strictest.
extern const i18n::RecursoTexto ssslpadrao;
extern const i18n::RecursoTexto sssldisable;
extern const i18n::RecursoTexto ssslallow;
extern const i18n::RecursoTexto ssslprefer;
extern const i18n::RecursoTexto ssslrequire;
extern const i18n::RecursoTexto ssslverifyca;
extern const i18n::RecursoTexto ssslverifyfull;
// The window's caption with a book on a server: "%s - Livro: servidor %s".
extern const i18n::RecursoTexto stitulolivroservidor;
// The question before "Copiar livro para o servidor".
extern const i18n::RecursoTexto sconfirmarcopialivro;

// The items.
extern const i18n::RecursoTexto sdescricao;
extern const i18n::RecursoTexto svalor;
extern const i18n::RecursoTexto sdescricaoitem;
extern const i18n::RecursoTexto sdicadescricaoitem;
extern const i18n::RecursoTexto svaloritem;
extern const i18n::RecursoTexto sdicavaloritem;
extern const i18n::RecursoTexto sremoveritens;
extern const i18n::RecursoTexto sremoveritenspergunta;
extern const i18n::RecursoTexto sdicaremoveritens;
extern const i18n::RecursoTexto stotalitens;
// The descriptions offered in each line of the items.
extern const i18n::RecursoTexto sitemaluguel;
extern const i18n::RecursoTexto sitemcondominio;
extern const i18n::RecursoTexto sitemiptu;
extern const i18n::RecursoTexto sitemagua;
extern const i18n::RecursoTexto sitemluz;
extern const i18n::RecursoTexto sitemmulta;
extern const i18n::RecursoTexto sitemjuros;
extern const i18n::RecursoTexto sitemdesconto;

// The history window.
extern const i18n::RecursoTexto srecibosemitidos;
extern const i18n::RecursoTexto sdicabusca;
extern const i18n::RecursoTexto speriodo;
extern const i18n::RecursoTexto sate;
extern const i18n::RecursoTexto sreimprimir;
extern const i18n::RecursoTexto sexportarcsv;
extern const i18n::RecursoTexto sfechar;
extern const i18n::RecursoTexto ssubstituidopor;
extern const i18n::RecursoTexto ssubstitui;
extern const i18n::RecursoTexto sfiltrocsv;
extern const i18n::RecursoTexto sarquivocsv;
extern const i18n::RecursoTexto scancelarrecibotitulo;
extern const i18n::RecursoTexto sdicacancelarrecibo;
extern const i18n::RecursoTexto scorrigir;
extern const i18n::RecursoTexto sdicacorrigir;
extern const i18n::RecursoTexto sdicamotivo;
extern const i18n::RecursoTexto smotivo;
extern const i18n::RecursoTexto svoltar;
extern const i18n::RecursoTexto stotais;
extern const i18n::RecursoTexto stotaislendo;  // the footer while its totals are read
extern const i18n::RecursoTexto smigrandolivro;  // book, step, steps
extern const i18n::RecursoTexto scopiandolivro;  // receipts, server
extern const i18n::RecursoTexto srecibo;
extern const i18n::RecursoTexto srecibos;
extern const i18n::RecursoTexto scancelados;
extern const i18n::RecursoTexto stotaisnome;
extern const i18n::RecursoTexto sdicatotais;
extern const i18n::RecursoTexto semitirdenovo;
extern const i18n::RecursoTexto sdicaemitirdenovo;
extern const i18n::RecursoTexto sinformeanual;
extern const i18n::RecursoTexto sdicainformeanual;
extern const i18n::RecursoTexto sdicaano;
extern const i18n::RecursoTexto stodospagadores;
extern const i18n::RecursoTexto sdicapagadorinforme;
extern const i18n::RecursoTexto sanorotulo;
extern const i18n::RecursoTexto spagadorrotulo;
extern const i18n::RecursoTexto sfiltropdf;
extern const i18n::RecursoTexto sarquivoinforme;
extern const i18n::RecursoTexto sarquivoinformepagador;
extern const i18n::RecursoTexto sgravandoinforme;
extern const i18n::RecursoTexto sdicacopiarlivro;
extern const i18n::RecursoTexto sdicaconfiguracoeshistorico;
extern const i18n::RecursoTexto sordenarnumero;
extern const i18n::RecursoTexto sordenardata;
extern const i18n::RecursoTexto sdicaordenardata;
// The payer's CPF/CNPJ and e-mail (TformDadosPagador and its action).
extern const i18n::RecursoTexto sdadospagador;
extern const i18n::RecursoTexto sdicadadospagador;
extern const i18n::RecursoTexto sdadospagadorcom;
extern const i18n::RecursoTexto spartecpfpagador;
extern const i18n::RecursoTexto sparteemailpagador;
extern const i18n::RecursoTexto scampopagadorcom;
extern const i18n::RecursoTexto scpfpagadorrotulo;
extern const i18n::RecursoTexto semailpagadorrotulo;
extern const i18n::RecursoTexto sdicacpfpagador;
extern const i18n::RecursoTexto sdicaemailpagador;
extern const i18n::RecursoTexto semailinvalido;

// The name the windows show for the payment form `forma` (one of
// recibo::kFormasPagamento); another text as it is.
[[nodiscard]] QString TextoFormaPagamento(std::string_view forma);

// The current text of `texto`, with each "%s" in turn replaced by `valores`.
[[nodiscard]] QString Texto(const i18n::RecursoTexto& texto);
[[nodiscard]] QString Texto(const i18n::RecursoTexto& texto, std::initializer_list<QString> valores);

}  // namespace ui::textos
