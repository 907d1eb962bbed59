// The receipt window's definition: every control's kind, name, place and
// size in pixels, caption, typing limit and colour, and the tab order. What
// a button does, its key and its tooltip are its command's (the window's
// actions). The
// window builds its controls from this table and nothing else. A caption is
// a resource string of the module "uformprincipal", read when the control is
// made, so that a catalog may replace it.
#pragma once

#include <limits>
#include <string_view>

#include "ui/textosjanelas.h"

namespace ui {

// The window's client area; it cannot be resized.
inline constexpr int kLarguraJanela = 600;
inline constexpr int kAlturaJanela = 521;

enum class TTipoControle {
  Edit,     // TEditMaiusculas; Enter in it prints
  Rotulo,   // QLabel, text from the top-left corner
  Legenda,  // the promotional caption: a clickable label, bold, centred
  Imagem,   // the banner: a clickable label with a picture from the corner
  Linha,    // a sunken horizontal bevel
  Painel,   // the button panel, a tab stop itself
  Data,     // TDataEdit
  Botao,    // a push button on the button panel; its place is in the panel
  Aviso,    // a status line: a label, right-aligned, empty until there is news
};

// The background of an edit field.
enum class TCorCampo { Branco, AzulClaro, VerdeClaro, FaceBotao };

struct TDefinicaoControle {
  const char* nome;  // the object name
  TTipoControle tipo;
  int esquerda, topo, largura, altura;
  const i18n::RecursoTexto* texto = nullptr;  // caption of a label or button
  const char* imagem = "";  // the banner's picture, a button's glyph (resource path)
  int maximo = 0;           // an edit field's typing limit
  TCorCampo cor = TCorCampo::Branco;  // an edit field's background
  bool somenteLeitura = false;  // an edit field shown but not typed in, and no tab stop
};

inline constexpr int kSemLimite = std::numeric_limits<int>::max();
// The amount field holds at most Qt's default of 32,767 characters: Qt lays
// out and shapes a line edit's whole text at every keystroke and paint, so a
// text of megabytes (a large paste) would freeze the window for seconds at
// each key. An amount needs far less; ValorDoTexto reads 255 characters.
inline constexpr int kMaximoValor = 32767;

// In the order the window creates them (later ones stack above).
inline constexpr TDefinicaoControle kControlesJanela[] = {
    // clang-format off
    // The edit fields in their declaration order.
    {"edtLocal",            TTipoControle::Edit,  30,  95, 290, 24, nullptr, "", 50,           TCorCampo::Branco},
    {"edtDestinatario",     TTipoControle::Edit,  30, 145, 540, 24, nullptr, "", 80,           TCorCampo::AzulClaro},
    {"edtEndDestinatario",  TTipoControle::Edit,  30, 195, 540, 24, nullptr, "", 80,           TCorCampo::AzulClaro},
    {"edtValorExtenso",     TTipoControle::Edit,  30, 245, 540, 24, nullptr, "", kSemLimite,   TCorCampo::FaceBotao, true},
    {"edtReferente",        TTipoControle::Edit,  30, 295, 540, 24, nullptr, "", 80,           TCorCampo::Branco},
    {"edtEmitente",         TTipoControle::Edit,  30, 345, 390, 24, nullptr, "", 40,           TCorCampo::VerdeClaro},
    {"edtCPF",              TTipoControle::Edit, 430, 345, 140, 24, nullptr, "", 18,           TCorCampo::VerdeClaro},
    {"edtValor",            TTipoControle::Edit, 455,  95, 115, 24, nullptr, "", kMaximoValor, TCorCampo::Branco},
    {"edtEnderecoEmitente", TTipoControle::Edit,  30, 395, 540, 24, nullptr, "", 80,           TCorCampo::VerdeClaro},

    {"lblLocal",            TTipoControle::Rotulo,  30,  78,  33, 16, &textos::slbllocal},
    {"lblValor",            TTipoControle::Rotulo, 455,  78,  32, 16, &textos::slblvalor},
    {"lblDestinatario",     TTipoControle::Rotulo,  30, 128, 105, 16, &textos::slbldestinatario},
    {"lblDestEndereco",     TTipoControle::Rotulo,  30, 178,  59, 16, &textos::slbldestendereco},
    {"lblValorExtenso",     TTipoControle::Rotulo,  30, 228, 101, 16, &textos::slblvalorextenso},
    {"lblReferente",        TTipoControle::Rotulo,  30, 278,  70, 16, &textos::slblreferente},
    {"lblEmitente",         TTipoControle::Rotulo,  30, 328,  52, 16, &textos::slblemitente},
    {"lblCPF",              TTipoControle::Rotulo, 430, 328,  65, 16, &textos::slblcpf},
    {"lblEmitEndereco",     TTipoControle::Rotulo,  30, 378,  59, 16, &textos::slblemitendereco},
    {"lblData",             TTipoControle::Rotulo, 330,  78,  29, 16, &textos::slbldata},

    {"lblPropaganda",       TTipoControle::Legenda,  0, 496, 600, 25, &textos::slblpropaganda},
    {"bvlPropaganda",       TTipoControle::Linha,    0, 494, 600,  2},
    {"pnlBotoes",           TTipoControle::Painel,   0, 439, 600, 55},
    {"dtpData",             TTipoControle::Data,   330,  95,  89, 24},
    {"Image1",              TTipoControle::Imagem,   0,   0, 600, 70, nullptr, ":/imagens/banner.bmp"},
    {"bvlFormulario",       TTipoControle::Linha,    0,  70, 600,  2},
    {"bvlBotoes",           TTipoControle::Linha,    0, 437, 600,  2},
    // The number last issued, in the free right part of the banner's title
    // band (above the banner).
    {"lblUltimoRecibo",     TTipoControle::Aviso,  300,  46, 290, 18},

    // On the button panel: the window's two, then the receipt book's two and
    // "Novo recibo" in the panel's free left part.
    {"btnImprimir",         TTipoControle::Botao, 358, 13, 100, 25, &textos::sbtnimprimir, ":/imagens/imprimir.bmp"},
    {"btnSair",             TTipoControle::Botao, 468, 13, 100, 25, &textos::sbtnsair, ":/imagens/sair.bmp"},
    {"btnRecibos",          TTipoControle::Botao,  30, 13, 130, 25, &textos::sbtnrecibos},
    {"btnSalvarPdf",        TTipoControle::Botao, 248, 13, 100, 25, &textos::sbtnsalvarpdf},
    {"btnNovoRecibo",       TTipoControle::Botao, 166, 13,  76, 25, &textos::sbtnnovorecibo},
    // The preview, a small glyph button in the panel's free right end.
    {"btnVisualizar",       TTipoControle::Botao, 572, 13,  24, 25},
    // clang-format on
};

// The tab order: the fields, then the buttons left to right as they stand
// in their panel (which is no stop of its own), and back to edtLocal.
// edtValorExtenso comes last but is no tab stop.
inline constexpr const char* kOrdemTab[] = {
    "edtLocal",     "dtpData",     "edtValor", "edtDestinatario",     "edtEndDestinatario",
    "edtReferente", "edtEmitente", "edtCPF",   "edtEnderecoEmitente", "btnRecibos",
    "btnNovoRecibo", "btnSalvarPdf", "btnImprimir", "btnSair", "btnVisualizar", "edtValorExtenso",
};

// Each label and the field it stands beside: the label names the field for
// a screen reader (its buddy). The captions stay as they are, with no
// accelerator key. One row per field.
struct TRotuloDoCampo {
  const char* rotulo;
  const char* campo;
};
inline constexpr TRotuloDoCampo kRotulosDosCampos[] = {
    {"lblLocal", "edtLocal"},
    {"lblData", "dtpData"},
    {"lblValor", "edtValor"},
    {"lblDestinatario", "edtDestinatario"},
    {"lblDestEndereco", "edtEndDestinatario"},
    {"lblValorExtenso", "edtValorExtenso"},
    {"lblReferente", "edtReferente"},
    {"lblEmitente", "edtEmitente"},
    {"lblCPF", "edtCPF"},
    {"lblEmitEndereco", "edtEnderecoEmitente"},
};

// The row of the control named `nome`; null when the window has none.
[[nodiscard]] constexpr const TDefinicaoControle* ControleJanela(std::string_view nome) {
  for (const TDefinicaoControle& c : kControlesJanela) {
    if (nome == c.nome) return &c;
  }
  return nullptr;
}

}  // namespace ui
