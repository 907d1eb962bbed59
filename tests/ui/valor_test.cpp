// The amount field writes the amount out in words while it is typed and
// rewrites it on leaving; the CPF/CNPJ field takes its mask on leaving; the
// print command refuses an invalid CPF/CNPJ.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "i18n/mensagens.h"
#include "nucleo/emissao.h"
#include "ui/formprincipal.h"
#include "ui/campos.h"
#include "ui/textosjanelas.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"

namespace {

class Campos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(janela.Abrir());
    valor = janela->findChild<QLineEdit*>("edtValor");
    extenso = janela->findChild<QLineEdit*>("edtValorExtenso");
    cpf = janela->findChild<QLineEdit*>("edtCPF");
    local = janela->findChild<QLineEdit*>("edtLocal");
  }
  void TearDown() override {
    if (janela.get() != nullptr) janela->close();
  }
  // Into the field, as the user does, then out of it with Tab.
  void Ativar() {
    // A closed message box hands the activation back to the window.
    ASSERT_TRUE(janela.Ativar());
  }
  void Entrar(QLineEdit* campo) {
    Ativar();
    campo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(campo->hasFocus());
  }
  void Sair(QLineEdit* campo) {
    Ativar();
    QTest::keyClick(campo, Qt::Key_Tab);
    ASSERT_FALSE(campo->hasFocus());
  }

  suporte::JanelaDeTeste janela;
  QLineEdit *valor = nullptr, *extenso = nullptr, *cpf = nullptr, *local = nullptr;
};

TEST_F(Campos, DigitarTecladaATecladaEscreveOExtensoESairFormata) {
  Entrar(valor);
  valor->selectAll();
  QTest::keyClick(valor, Qt::Key_Delete);
  EXPECT_EQ(extenso->text(), "");
  const std::pair<const char*, const char*> passos[] = {
      {"1", "UM REAL"},
      {"2", "DOZE REAIS"},
      {"3", "CENTO E VINTE E TRÊS REAIS"},
      // The last comma of the words becomes " e".
      {"4", "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS"},
      {",", "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS"},
      {"5", "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS"},
  };
  for (const auto& [tecla, palavras] : passos) {
    QTest::keyClicks(valor, tecla);
    EXPECT_EQ(extenso->text().toStdString(), palavras) << "after " << tecla;
  }
  Sair(valor);
  EXPECT_EQ(valor->text(), "1.234,50");
  EXPECT_EQ(extenso->text(), "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS");
}

// A paste of megabytes into the amount field keeps its first 32,767
// characters (Qt lays out the whole text at every key, so more would freeze
// the window at each one); the amount is read from what was kept, and
// typing goes on as usual.
TEST_F(Campos, ColarMegabytesGuardaOInicioEOValor) {
  Entrar(valor);
  valor->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("R$ 12,50 ") +
                                     QString(10'000'000, QLatin1Char('x')));
  QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(valor->text().size(), 32767);
  EXPECT_TRUE(valor->text().startsWith(QStringLiteral("R$ 12,50 XXX")));
  EXPECT_EQ(extenso->text(), "DOZE REAIS E CINQUENTA CENTAVOS");
  QTest::keyClick(valor, Qt::Key_Home);
  QTest::keyClick(valor, Qt::Key_Delete);
  QTest::keyClick(valor, Qt::Key_Delete);
  QTest::keyClick(valor, Qt::Key_Delete);
  QTest::keyClicks(valor, "3");
  EXPECT_TRUE(valor->text().startsWith(QStringLiteral("312,50 XXX")));
  EXPECT_EQ(extenso->text(), "TREZENTOS E DOZE REAIS E CINQUENTA CENTAVOS");
  QApplication::clipboard()->clear();
}

struct CasoValor {
  const char* texto;
  const char* palavras;
  const char* aoSair;
};

TEST_F(Campos, ValoresDoCampoEOQueMostram) {
  const CasoValor casos[] = {
      {"-10,00", "DEZ REAIS", "10,00"},            // the minus sign is not read
      {"0,00", "", "0,00"},
      {"", "", "0,00"},
      {"abc", "", "0,00"},
      {"0,00004", "", "0,00"},                     // positive, but no centavo
      {"0,005", "UM CENTAVO", "0,01"},
      {"1,2345", "UM REAL E VINTE E TRÊS CENTAVOS", "1,23"},
      {"R$ 1.000.000,00", "UM MILHÃO DE REAIS", "1.000.000,00"},
      {"999.999.999.999,99",
       "NOVECENTOS E NOVENTA E NOVE BILHÕES, NOVECENTOS E NOVENTA E NOVE MILHÕES, NOVECENTOS E "
       "NOVENTA E NOVE MIL, NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS",
       "999.999.999.999,99"},
      {"1.000.000.000.000,00", "VALOR MUITO EXTENSO", "1.000.000.000.000,00"},
      {"922.337.203.685.477,00", "VALOR MUITO EXTENSO", "922.337.203.685.477,00"},
  };
  for (const auto& c : casos) {
    Entrar(valor);
    valor->setText(QString::fromUtf8(c.texto));
    EXPECT_EQ(extenso->text().toStdString(), c.palavras) << c.texto;
    Sair(valor);
    EXPECT_EQ(valor->text(), QString::fromUtf8(c.aoSair)) << c.texto;
  }
}

// Pasted with Ctrl+V: an English "1,234.56" is 1.234,56; any other text
// whose reading drops digits or a minus sign turns the field amber, its
// tooltip saying how it was read, and stays so on leaving (the field then
// shows the reading) until a text read whole is typed.
TEST_F(Campos, ColadoLidoComoMilharOuAvisadoEmAmbar) {
  struct Caso {
    const char* colado;
    const char* aoSair;
    bool avisado;
  };
  const Caso casos[] = {
      {"1,234.56", "1.234,56", false},
      {"12,500.5", "12.500,50", false},
      {"R$ 1.500", "1.500,00", false},
      {"1,2345", "1,23", true},
      {"-50", "50,00", true},
      {"1,23.4", "1,23", true},
  };
  const QColor normal = valor->palette().color(QPalette::Base);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.colado);
    Entrar(valor);
    valor->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
    QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(valor->text(), QString::fromUtf8(c.colado));
    Sair(valor);
    EXPECT_EQ(valor->text(), QString::fromUtf8(c.aoSair));
    const QString aviso = c.avisado ? ui::textos::Texto(ui::textos::svalorlido, {QString::fromUtf8(c.colado),
                                                                                QString::fromUtf8(c.aoSair)})
                                    : QString();
    EXPECT_EQ(valor->toolTip(), aviso);
    EXPECT_EQ(valor->accessibleDescription(), aviso);
    EXPECT_EQ(valor->palette().color(QPalette::Base), c.avisado ? ui::TDataEdit::kCorDataDistante : normal);
  }
  // Typed again, read whole: the field is as before.
  Entrar(valor);
  valor->selectAll();
  QTest::keyClicks(valor, "7,5");
  EXPECT_EQ(valor->toolTip(), QString());
  EXPECT_EQ(valor->palette().color(QPalette::Base), normal);
  QApplication::clipboard()->clear();
}

// The window's limits, issuer 40, payer and addresses 80: a longer text
// pasted is cut there and the field says so.
TEST_F(Campos, ColadoAlemDoLimiteDoCampoEAvisado) {
  const std::pair<const char*, int> limites[] = {
      {"edtEmitente", 40}, {"edtDestinatario", 80}, {"edtEndDestinatario", 80}, {"edtEnderecoEmitente", 80}};
  for (const auto& [nome, limite] : limites) {
    SCOPED_TRACE(nome);
    auto* campo = janela->findChild<QLineEdit*>(nome);
    ASSERT_NE(campo, nullptr);
    Entrar(campo);
    campo->selectAll();
    QApplication::clipboard()->setText(QString(100, QLatin1Char('A')));
    QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(campo->text().size(), limite);
    EXPECT_EQ(campo->toolTip(), ui::textos::Texto(ui::textos::stextocortado, {QString::number(limite)}));
  }
  QApplication::clipboard()->clear();
}

// The keypad's decimal key types the decimal separator of the format
// settings, as a dot or a comma key alike; the main keyboard's keys type
// their own characters.
TEST_F(Campos, TeclaDecimalDoTecladoNumericoDigitaOSeparadorDecimal) {
  for (const Qt::Key tecla : {Qt::Key_Period, Qt::Key_Comma}) {
    Entrar(valor);
    valor->selectAll();
    QTest::keyClick(valor, Qt::Key_Delete);
    QTest::keyClicks(valor, "12");
    QTest::keyClick(valor, tecla, Qt::KeypadModifier);
    QTest::keyClicks(valor, "5");
    EXPECT_EQ(valor->text(), "12,5") << tecla;
    EXPECT_EQ(extenso->text(), "DOZE REAIS E CINQUENTA CENTAVOS") << tecla;
    Sair(valor);
    EXPECT_EQ(valor->text(), "12,50") << tecla;
  }
  Entrar(valor);
  valor->selectAll();
  QTest::keyClick(valor, Qt::Key_Delete);
  QTest::keyClicks(valor, "12");
  QTest::keyClick(valor, Qt::Key_Period);
  EXPECT_EQ(valor->text(), "12.");
}

TEST_F(Campos, ExtensoMostraOComecoEADicaOTextoInteiro) {
  Entrar(valor);
  valor->selectAll();
  QTest::keyClick(valor, Qt::Key_Delete);
  EXPECT_EQ(extenso->toolTip(), "");
  // The words of 377.777,77 are far wider than the field: after every
  // keystroke it shows their start, and the tooltip all of them.
  for (const QChar tecla : QStringLiteral("377777,77")) {
    QTest::keyClicks(valor, QString(tecla));
    ASSERT_FALSE(extenso->text().isEmpty());
    EXPECT_EQ(extenso->cursorPosition(), 0) << "after " << tecla.toLatin1();
    EXPECT_EQ(extenso->toolTip(), extenso->text()) << "after " << tecla.toLatin1();
  }
  EXPECT_EQ(extenso->text(),
            "TREZENTOS E SETENTA E SETE MIL, SETECENTOS E SETENTA E SETE REAIS E SETENTA E SETE "
            "CENTAVOS");
  EXPECT_GT(extenso->fontMetrics().horizontalAdvance(extenso->text()), extenso->width());
  Sair(valor);
  EXPECT_EQ(extenso->cursorPosition(), 0);
  valor->setText("0");
  EXPECT_EQ(extenso->text(), "");
  EXPECT_EQ(extenso->toolTip(), "");
}

TEST_F(Campos, ValorAlemDe64BitsMostraOErroEGuardaOExtenso) {
  valor->setText("5");
  ASSERT_EQ(extenso->text(), "CINCO REAIS");
  Entrar(valor);
  const QStringList erros = suporte::FecharCaixas([&] { QTest::keyClicks(valor, "9999999999999999"); });
  // One message for every keystroke past the range: the largest amount
  // the receipt takes, never the run time's floating-point error.
  ASSERT_FALSE(erros.isEmpty());
  const QString mensagem = QString::fromStdString(nucleo::MensagemValorSemExtenso());
  EXPECT_TRUE(mensagem.contains(QStringLiteral("999.999.999.999,99"))) << mensagem.toStdString();
  for (const QString& e : erros) {
    EXPECT_EQ(e, mensagem);
    EXPECT_FALSE(e.contains(QStringLiteral("floating point")));
  }
  EXPECT_EQ(extenso->text(), "VALOR MUITO EXTENSO");  // the words of the last amount in range
  const QStringList aoSair = suporte::FecharCaixas([&] { Sair(valor); });
  EXPECT_EQ(aoSair.size(), 1);
  EXPECT_EQ(extenso->text(), "VALOR MUITO EXTENSO");
}

TEST_F(Campos, CPFOuCNPJRecebeSuaMascaraAoSair) {
  const std::pair<const char*, const char*> casos[] = {
      {"12345678901", "123.456.789-01"},
      {"12345678000100", "12.345.678/0001-00"},
      {"123.456.789-01", "123.456.789-01"},
      {"123", "123"},
      {"", ""},
      {"123 456 789 01", "123.456.789-01"},
      {"12abc34501de35", "12.ABC.345/01DE-35"},  // alphanumeric CNPJ, typed in lower case
  };
  for (const auto& [texto, mascarado] : casos) {
    Entrar(cpf);
    cpf->setText(QString::fromUtf8(texto));
    Sair(cpf);
    EXPECT_EQ(cpf->text(), QString::fromUtf8(mascarado)) << texto;
  }
}

TEST_F(Campos, CPFOuCNPJInvalidoRecusaAImpressaoEVoltaOFoco) {
  // The box says why: check digits that do not match, or no CPF's or
  // CNPJ's count of digits.
  const std::pair<const char*, const i18n::RecursoTexto*> invalidos[] = {
      {"24681357929", &i18n::mensagens::scpfdigitos},
      {"   ", &i18n::mensagens::scpftamanho},
      {"13579246000020", &i18n::mensagens::scpfdigitos},
      {"111.111.111-11", &i18n::mensagens::scpfdigitos},
  };
  for (const auto& [invalido, motivo] : invalidos) {
    cpf->setText(invalido);
    local->setFocus(Qt::MouseFocusReason);
    const QStringList caixas = suporte::FecharCaixas(
        [&] { QTest::mouseClick(janela->findChild<QWidget*>("btnImprimir"), Qt::LeftButton); });
    EXPECT_EQ(caixas, QStringList{QString::fromUtf8(motivo->Texto())}) << invalido;
    EXPECT_EQ(janela->focusWidget(), cpf) << invalido;
  }
}

}  // namespace
