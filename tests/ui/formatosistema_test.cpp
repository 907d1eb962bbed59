// Number and date settings under the system's locale: the program's own
// (Brazilian Portuguese) unless the system speaks Portuguese, in the amount
// field, its words, the receipt and the date picker alike.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "../impressao/canvasgravador.h"
#include "brtext/extenso.h"
#include "brtext/formato.h"
#include "brtext/texto.h"
#include "impressao/recibo.h"
#include "nucleo/formatosistema.h"
#include "ui/formprincipal.h"
#include "suporte/formato.h"
#include "suporte/janela.h"

namespace {

using impressao::teste::CanvasGravador;
using impressao::teste::Operacao;

// The settings and Qt's default locale are the program's; each case puts
// them back.
class FormatoDoSistema : public suporte::FormatoBrasileiroTeste {
 protected:
  ~FormatoDoSistema() override { QLocale::setDefault(locale_); }

 private:
  QLocale locale_;
};

struct CasoLocale {
  const char* locale;
  const char* digitado;
  std::int64_t dezMilesimos;  // the words shown are those of this amount
  const char* aoSair;         // the field on leaving it, and the amount on paper
};

TEST_F(FormatoDoSistema, ValorPalavrasPapelEDataEmPortugues) {
  // The date line of 16 December 2026 (a Wednesday) in São Paulo.
  const std::string linhaData = "SÃO PAULO, QUARTA-FEIRA, 16 DE DEZEMBRO DE 2026";
  const CasoLocale casos[] = {
      // Not Portuguese: Brazilian settings, whatever the system writes.
      {"C", "1234,56", 12345600, "1.234,56"},
      {"en_US", "1.234,56", 12345600, "1.234,56"},
      {"de_DE", "R$ 377777,77", 3777777700, "377.777,77"},
      // Portuguese: the system's own, grouping with a no-break space in Portugal.
      {"pt_PT", "1234,5", 12345000, "1\u00A0234,50"},
      {"pt_BR", "377777,77", 3777777700, "377.777,77"},
  };
  for (const CasoLocale& c : casos) {
    SCOPED_TRACE(c.locale);
    nucleo::CarregarFormatoDoSistema(QLocale(QString::fromLatin1(c.locale)));
    suporte::JanelaDeTeste janela;
    ASSERT_TRUE(janela.Abrir());
    auto* valor = janela.Campo("edtValor");
    auto* extenso = janela.Campo("edtValorExtenso");
    auto* data = janela.Campo<QDateEdit>("dtpData");
    ASSERT_TRUE(valor && extenso && data);

    janela.Campo("edtLocal")->setText("São Paulo");
    data->setDate(QDate(2026, 12, 16));
    valor->setFocus(Qt::MouseFocusReason);
    valor->selectAll();
    QTest::keyClick(valor, Qt::Key_Delete);
    QTest::keyClicks(valor, QString::fromUtf8(c.digitado));
    const std::string palavras =
        brtext::MaiusculasUTF8(brtext::ValorPorExtenso("Real", "Reais", c.dezMilesimos));
    EXPECT_EQ(extenso->text().toStdString(), palavras);
    QTest::keyClick(valor, Qt::Key_Tab);
    ASSERT_FALSE(valor->hasFocus());
    EXPECT_EQ(valor->text().toStdString(), c.aoSair);
    EXPECT_EQ(extenso->text().toStdString(), palavras);

    CanvasGravador canvas(254, 254);
    impressao::ImprimirRecibo(canvas, janela->ReciboDoFormulario());
    std::vector<std::string> textos;
    for (const Operacao& o : canvas.operacoes) {
      if (o.tipo == Operacao::Tipo::Texto) textos.push_back(o.texto);
    }
    // Empty fields draw no text: the amount is the third text, the words come
    // before their label, the date line before "Assinatura".
    const auto antes = [&textos](const std::string& rotulo) {
      const auto i = std::find(textos.begin(), textos.end(), rotulo);
      return i == textos.begin() || i == textos.end() ? std::string("<nada>") : *(i - 1);
    };
    ASSERT_GE(textos.size(), 3u);
    EXPECT_EQ(textos[2], c.aoSair);
    EXPECT_EQ(antes("A importancia de"), palavras + "***");
    EXPECT_EQ(antes("Assinatura"), linhaData);

    // The date picker: day, month, year with "/" and Portuguese names in its
    // calendar.
    EXPECT_EQ(data->displayFormat(), "dd/MM/yyyy");
    EXPECT_EQ(data->text(), "16/12/2026");
    ASSERT_NE(data->calendarWidget(), nullptr);
    EXPECT_EQ(data->calendarWidget()->locale().monthName(12), "dezembro");
    EXPECT_EQ(data->calendarWidget()->locale().dayName(3), "quarta-feira");
  }
}

TEST_F(FormatoDoSistema, SoOPortuguesDoSistemaEhUsado) {
  struct Caso {
    const char* locale;
    const char* escolhido;
  };
  for (const Caso c : {Caso{"C", "pt_BR"}, Caso{"en_US", "pt_BR"}, Caso{"de_DE", "pt_BR"},
                       Caso{"fr_FR", "pt_BR"}, Caso{"de_CH", "pt_BR"}, Caso{"ja_JP", "pt_BR"},
                       Caso{"pt_PT", "pt_PT"}, Caso{"pt_BR", "pt_BR"}, Caso{"pt_AO", "pt_AO"}}) {
    EXPECT_EQ(nucleo::LocaleDosFormatos(QLocale(QString::fromLatin1(c.locale))).name(),
              QString::fromLatin1(c.escolhido))
        << c.locale;
  }
}

// Read as they stand, locales that group with a character of several bytes
// group the amount with it and read it back.
TEST_F(FormatoDoSistema, SeparadoresDeVariosBytesDoLocale) {
  struct Caso {
    const char* locale;
    const char* escrito;  // 1234567.5 under "#,##0.00"
  };
  for (const Caso c : {Caso{"pt_PT", "1\u00A0234\u00A0567,50"}, Caso{"fr_FR", "1\u202F234\u202F567,50"},
                       Caso{"de_CH", "1\u2019234\u2019567.50"}, Caso{"en_US", "1,234,567.50"},
                       Caso{"pt_BR", "1.234.567,50"}}) {
    const brtext::ConfiguracaoFormato f = nucleo::FormatoDoLocale(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(brtext::FormatarNumero("#,##0.00", 1234567.5, f), c.escrito) << c.locale;
    EXPECT_EQ(brtext::ValorDoTexto(c.escrito, f), 1234567.5) << c.locale;
  }
}

// One reading of a short date pattern serves the date field and the
// settings' date separator.
TEST(OrdemDaData, OrdemESeparadorDoPadrao) {
  struct Caso {
    const char* padrao;
    const char* ordem;
    char16_t separador;
  };
  for (const Caso c : {Caso{"dd/MM/yyyy", "dmy", u'/'}, Caso{"dd/MM/yy", "dmy", u'/'},
                       Caso{"yyyy-MM-dd", "ymd", u'-'}, Caso{"M/d/yy", "mdy", u'/'},
                       Caso{"d.M.yyyy", "dmy", u'.'}, Caso{"MM/dd", "mdy", u'/'},
                       Caso{"", "dmy", u'/'}, Caso{"yyyy\u5e74M\u6708d\u65e5", "ymd", u'/'},
                       Caso{"dd\u2009MM\u2009yyyy", "dmy", u'\u2009'}}) {
    const nucleo::TOrdemData r = nucleo::OrdemDaData(QString::fromUtf8(c.padrao));
    EXPECT_EQ(r.ordem, QString::fromLatin1(c.ordem)) << c.padrao;
    EXPECT_EQ(r.separador, QChar(c.separador)) << c.padrao;
  }
}

}  // namespace
