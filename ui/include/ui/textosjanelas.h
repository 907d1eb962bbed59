// The windows' own texts: captions, tooltips, accessible names and the
// texts of their dialogs, as resource strings of the module "janelas". Their
// defaults are the program's Portuguese; a catalog may replace them.
#pragma once

#include <QString>
#include <initializer_list>
#include <string>

#include "i18n/tabelarecursos.h"

namespace ui::textos {


// Main window.
extern const i18n::RecursoTexto scpfinvalido;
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

// The payment form.
extern const i18n::RecursoTexto sformapagamento;
extern const i18n::RecursoTexto sformapagamentorotulo;
extern const i18n::RecursoTexto sreferenciarotulo;
extern const i18n::RecursoTexto sdicaformapagamento;
extern const i18n::RecursoTexto snaoinformada;
extern const i18n::RecursoTexto sexemplopix;
extern const i18n::RecursoTexto snumerocheque;
extern const i18n::RecursoTexto sopcional;
extern const i18n::RecursoTexto sdicareferenciapix;
extern const i18n::RecursoTexto sdicareferencia;

// The settings.
extern const i18n::RecursoTexto sduasvias;
extern const i18n::RecursoTexto sdicaduasvias;

// The items.
extern const i18n::RecursoTexto sdescricao;
extern const i18n::RecursoTexto svalor;
extern const i18n::RecursoTexto sdescricaoitem;
extern const i18n::RecursoTexto sdicadescricaoitem;
extern const i18n::RecursoTexto svaloritem;
extern const i18n::RecursoTexto sdicavaloritem;
extern const i18n::RecursoTexto sremoveritens;
extern const i18n::RecursoTexto sdicaremoveritens;
extern const i18n::RecursoTexto stotalitens;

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
extern const i18n::RecursoTexto sdicacopiarlivro;
extern const i18n::RecursoTexto sdicaconfiguracoeshistorico;

// The current text of `texto`, with each "%s" in turn replaced by `valores`.
[[nodiscard]] QString Texto(const i18n::RecursoTexto& texto);
[[nodiscard]] QString Texto(const i18n::RecursoTexto& texto, std::initializer_list<QString> valores);

}  // namespace ui::textos
