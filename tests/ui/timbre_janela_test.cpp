// The letterhead in the real window: chosen in "Configurações" with the Qt
// file dialog (the path typed, Enter), shown in the preview and written as
// Timbre=; removed again; a file that cannot be read said when chosen and
// not taken; and one that no longer reads said once as the window opens,
// the receipts going on without it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "impressao/timbre.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"
#include "ui/acoes.h"
#include "ui/configuracoes.h"
#include "ui/formprincipal.h"

namespace {

// The value of Timbre= in the settings file as written; "<sem Timbre=>"
// when the file has no such line.
QString TimbreNoIni(const QString& ini) {
  static const QRegularExpression linha(QStringLiteral("^Timbre=(.*)$"), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch achado = linha.match(QString::fromStdString(suporte::Conteudo(ini)));
  return achado.hasMatch() ? achado.captured(1).trimmed() : QStringLiteral("<sem Timbre=>");
}

bool GravarPng(const QString& caminho, int largura, int altura) {
  QImage imagem(largura, altura, QImage::Format_RGB32);
  imagem.fill(Qt::darkBlue);
  return imagem.save(caminho, "PNG");
}

// Answers the next file dialog (the one named `nome`, if given) with
// `caminho` and Enter. The path is set whole: typed key by key, its
// completion's popup takes the Enter under Wine.
class ArquivoRespondido {
 public:
  explicit ArquivoRespondido(QString caminho, QString nome = {})
      : resposta_(
            [this, caminho = std::move(caminho)](QFileDialog& f) {
              auto* campo = f.findChild<QLineEdit*>("fileNameEdit");
              if (campo == nullptr) return false;
              visto = true;
              campo->setText(caminho);
              QTest::keyClick(campo, Qt::Key_Return);
              return false;  // accepted by Enter already
            },
            std::move(nome)) {}
  bool visto = false;

 private:
  suporte::RespostaDialogo<QFileDialog> resposta_;
};

class TimbreNaJanela : public ::testing::Test {
 protected:
  void TearDown() override { impressao::UsarTimbre(nullptr); }

  // The settings opened by the Preferences key in the payer's field, their
  // "Impressão" tab shown; `responder` sees the dialog and says whether to
  // accept it.
  void NasConfiguracoes(const std::function<bool(ui::TformConfiguracoes&)>& responder) {
    ASSERT_TRUE(janela_.Ativar());
    suporte::RespostaDialogo<ui::TformConfiguracoes> resposta([&](ui::TformConfiguracoes& d) {
      auto* abas = d.findChild<QTabWidget*>("abasConfiguracoes");
      abas->setCurrentWidget(d.findChild<QWidget*>("abaImpressao"));
      return responder(d);
    });
    QLineEdit* pagador = janela_.Campo("edtDestinatario");
    pagador->setFocus();
    QTest::keySequence(pagador, ui::TeclasPreferencias().front());
    EXPECT_TRUE(resposta.visto) << "the settings did not open";
  }

  // "Escolher…" clicked, the file dialog answered with `caminho` and
  // Enter; returns the texts of the message boxes that came.
  static QStringList Escolher(ui::TformConfiguracoes& d, const QString& caminho) {
    const ArquivoRespondido arquivo(caminho, QStringLiteral("dlgEscolherTimbre"));
    const QStringList caixas = suporte::FecharCaixas(
        [&] { QTest::mouseClick(d.findChild<QPushButton*>("btnEscolherTimbre"), Qt::LeftButton); });
    EXPECT_TRUE(arquivo.visto) << "no file dialog";
    return caixas;
  }

  suporte::JanelaDeTeste janela_{true};
};

TEST_F(TimbreNaJanela, EscolhidoNoDialogoDeArquivoGravaTimbreERemoverApaga) {
  ASSERT_TRUE(janela_.Abrir());
  const QString logo = janela_.Casa(QStringLiteral("logo.png"));
  ASSERT_TRUE(GravarPng(logo, 300, 100));
  // GIVEN no letterhead. WHEN one is chosen and OK pressed.
  QString mostrado;
  bool previa = false, removerAntes = true, removerDepois = false;
  NasConfiguracoes([&](ui::TformConfiguracoes& d) {
    removerAntes = d.findChild<QPushButton*>("btnRemoverTimbre")->isEnabled();
    EXPECT_TRUE(Escolher(d, logo).isEmpty());
    mostrado = d.findChild<QLineEdit*>("edtTimbre")->text();
    previa = !d.findChild<QLabel*>("lblPreviaTimbre")->pixmap().isNull();
    removerDepois = d.findChild<QPushButton*>("btnRemoverTimbre")->isEnabled();
    return true;
  });
  // THEN it shows, it is in the file at once and in use for the next receipt.
  EXPECT_FALSE(removerAntes);
  EXPECT_EQ(mostrado, QDir::toNativeSeparators(logo));  // as the system writes paths
  EXPECT_TRUE(previa);
  EXPECT_TRUE(removerDepois);
  EXPECT_EQ(TimbreNoIni(janela_.Ini()), logo);
  const auto emUso = impressao::TimbreEmUso();
  ASSERT_TRUE(emUso);
  EXPECT_EQ(emUso->Tamanho(), QSizeF(300, 100));

  // WHEN "Remover" and OK: none in the file and none in use.
  NasConfiguracoes([&](ui::TformConfiguracoes& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("edtTimbre")->text(), QDir::toNativeSeparators(logo));
    QTest::mouseClick(d.findChild<QPushButton*>("btnRemoverTimbre"), Qt::LeftButton);
    EXPECT_TRUE(d.findChild<QLabel*>("lblPreviaTimbre")->pixmap().isNull());
    return true;
  });
  EXPECT_EQ(TimbreNoIni(janela_.Ini()), QString());
  EXPECT_FALSE(impressao::TimbreEmUso());
}

TEST_F(TimbreNaJanela, ArquivoQueNaoSeLeDitoAoEscolherENaoTomado) {
  const QString logo = janela_.Pasta(QStringLiteral("logo.png"));
  ASSERT_TRUE(GravarPng(logo, 200, 100));
  ASSERT_TRUE(suporte::Escrever(janela_.Ini(), "[Config]\nTimbre=logo.png\n"));
  ASSERT_TRUE(janela_.Abrir());
  // A relative setting is read from the settings' folder.
  ASSERT_TRUE(impressao::TimbreEmUso());
  const QString falso = janela_.Casa(QStringLiteral("falso.png"));
  ASSERT_TRUE(suporte::Escrever(falso, "isto não é uma imagem\n"));
  QStringList caixas;
  QString mostrado;
  NasConfiguracoes([&](ui::TformConfiguracoes& d) {
    caixas = Escolher(d, falso);
    mostrado = d.findChild<QLineEdit*>("edtTimbre")->text();
    return true;
  });
  ASSERT_EQ(caixas.size(), 1);
  EXPECT_TRUE(caixas[0].contains(QStringLiteral("falso.png"))) << caixas[0].toStdString();
  EXPECT_TRUE(caixas[0].contains(QStringLiteral("PNG, JPEG ou SVG"))) << caixas[0].toStdString();
  // The letterhead it had stays, in the dialog, the file and in use.
  EXPECT_EQ(mostrado, QDir::toNativeSeparators(logo));
  EXPECT_EQ(TimbreNoIni(janela_.Ini()), QStringLiteral("logo.png"));
  ASSERT_TRUE(impressao::TimbreEmUso());
  EXPECT_EQ(impressao::TimbreEmUso()->Tamanho(), QSizeF(200, 100));
}

TEST_F(TimbreNaJanela, IlegivelNaAberturaDitoUmaVezEOReciboSaiSemEle) {
  const QString sumido = janela_.Pasta(QStringLiteral("sumiu.png"));
  ASSERT_TRUE(suporte::Escrever(janela_.Ini(), "[Config]\nTimbre=" + sumido.toStdString() + "\n"));
  // GIVEN a setting whose file is gone. WHEN the window opens: one message
  // names the file. WHEN a PDF is saved then.
  const QString pdf = janela_.Casa(QStringLiteral("recibo.pdf"));
  const QStringList naAbertura = suporte::FecharCaixas([&] {
    // The message takes the activation while the window waits for it; the
    // window is made active again below, as the desktop does.
    static_cast<void>(janela_.Abrir());
    QTest::qWait(300);  // the word is said once the window shows
  });
  ASSERT_TRUE(janela_.Ativar());
  ASSERT_EQ(naAbertura.size(), 1) << naAbertura.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(naAbertura[0].contains(sumido)) << naAbertura[0].toStdString();
  janela_.Campo("edtDestinatario")->setText(QStringLiteral("JOSÉ DA SILVA"));
  janela_.Campo("edtValor")->setText(QStringLiteral("100"));
  ASSERT_TRUE(janela_.Ativar());
  const ArquivoRespondido arquivo(pdf);
  const QStringList aoSalvar = suporte::FecharCaixas([&] {
    auto* pagador = janela_.Campo("edtDestinatario");
    pagador->setFocus();
    QTest::keyClick(pagador, Qt::Key_S, Qt::ControlModifier);
  });
  EXPECT_TRUE(arquivo.visto) << "no file dialog";
  // THEN none came with the receipt, which was saved all the same.
  EXPECT_TRUE(aoSalvar.isEmpty()) << aoSalvar.join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(impressao::TimbreEmUso());
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_GT(QFile(pdf).size(), 1000);
}

// The paths the settings show are written as the system writes them (with
// backslashes on Windows), and what recibo.ini holds is read back the same:
// a letterhead written with a backslash (a folder's on Windows, a character
// of the file's name on Linux) stays as it was after OK. The password's
// hint names the file libpq reads on this system.
TEST_F(TimbreNaJanela, CaminhosComoOSistemaOsEscreveEGuardadosComoLidos) {
  ASSERT_TRUE(QDir().mkpath(janela_.Pasta(QStringLiteral("pasta"))));
  const QString escrito = QDir::toNativeSeparators(janela_.Pasta(QStringLiteral("pasta"))) + QStringLiteral("\\logo.png");
  ASSERT_TRUE(GravarPng(escrito, 200, 100));
  ASSERT_TRUE(suporte::Escrever(janela_.Ini(), "[Config]\nTimbre=" + escrito.toStdString() + "\n"));
  ASSERT_TRUE(janela_.Abrir());
  ASSERT_TRUE(impressao::TimbreEmUso()) << escrito.toStdString();
  QString timbre, livro, senha;
  bool previa = false;
  NasConfiguracoes([&](ui::TformConfiguracoes& d) {
    timbre = d.findChild<QLineEdit*>("edtTimbre")->text();
    previa = !d.findChild<QLabel*>("lblPreviaTimbre")->pixmap().isNull();
    livro = d.findChild<QRadioButton*>("rdbLivroLocal")->text();
    senha = d.findChild<QLabel*>("lblSenha")->text();
    return true;
  });
  EXPECT_EQ(timbre, escrito);  // the native form of the path read
  EXPECT_TRUE(previa);
  EXPECT_TRUE(livro.contains(QDir::toNativeSeparators(janela_.Livro()))) << livro.toStdString();
  EXPECT_EQ(TimbreNoIni(janela_.Ini()), escrito);
  ASSERT_TRUE(impressao::TimbreEmUso());
  EXPECT_EQ(impressao::TimbreEmUso()->Tamanho(), QSizeF(200, 100));

  const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
  const struct {
    const char* arquivo;
    bool doWindows;
  } senhas[] = {{"%APPDATA%\\postgresql\\pgpass.conf", true}, {"~/.pgpass", false}};
  for (const auto& s : senhas) {
    EXPECT_EQ(senha.contains(QString::fromLatin1(s.arquivo)), s.doWindows == windows) << s.arquivo << ": "
                                                                                     << senha.toStdString();
  }
}

}  // namespace
