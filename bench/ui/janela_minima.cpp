// The toolkit's floor for the start-up benchmark: a bare window with the same
// kinds and number of controls as the receipt window, the same pictures and
// the same size, and nothing else (no catalogs, no settings, no handlers).
#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "recibo_nome.h"
#include "recursos/imagens.h"

int main(int argc, char* argv[]) {
  QApplication aplicacao(argc, argv);
  aplicacao.setWindowIcon(recursos::IconeAplicacao());

  QWidget janela;
  janela.setWindowTitle(QStringLiteral(RECIBO_NOME));
  janela.setFixedSize(600, 521);

  auto* banner = new QLabel(&janela);
  banner->setPixmap(QPixmap(QStringLiteral(":/imagens/banner.bmp")));
  banner->setGeometry(0, 0, 600, 70);

  for (const int y : {70, 437, 494}) {
    auto* linha = new QFrame(&janela);
    linha->setFrameShape(QFrame::HLine);
    linha->setGeometry(0, y, 600, 2);
  }

  // Ten captions and the promotional line.
  for (int i = 0; i < 10; ++i) {
    auto* rotulo = new QLabel(QStringLiteral("Rótulo %1").arg(i), &janela);
    rotulo->setGeometry(30 + (i % 2) * 300, 78 + (i / 2) * 50, 100, 16);
  }
  auto* propaganda = new QLabel(QStringLiteral("Quarvel Merkato - Controle de estoque GRÁTIS"), &janela);
  QFont negrito = propaganda->font();
  negrito.setBold(true);
  propaganda->setFont(negrito);
  propaganda->setAlignment(Qt::AlignCenter);
  propaganda->setGeometry(0, 496, 600, 25);

  for (int i = 0; i < 9; ++i) {
    auto* campo = new QLineEdit(&janela);
    campo->setGeometry(30 + (i % 2) * 300, 95 + (i / 2) * 50, 240, 24);
  }

  auto* data = new QDateEdit(QDate::currentDate(), &janela);
  data->setCalendarPopup(true);
  data->setGeometry(330, 95, 89, 24);

  auto* painel = new QWidget(&janela);
  painel->setGeometry(0, 439, 600, 55);
  auto* imprimir = new QPushButton(recursos::GlifoBotao(QStringLiteral(":/imagens/imprimir.bmp")),
                                   QStringLiteral("Imprimir"), painel);
  imprimir->setGeometry(358, 13, 100, 25);
  auto* sair = new QPushButton(recursos::GlifoBotao(QStringLiteral(":/imagens/sair.bmp")),
                               QStringLiteral("Sair"), painel);
  sair->setGeometry(468, 13, 100, 25);

  janela.show();
  // Same exit as the program's own under the benchmark.
  if (qgetenv("RECIBO_SAIR_AO_MOSTRAR") == "1") {
    QTimer::singleShot(0, &aplicacao, &QCoreApplication::quit);
  }
  return aplicacao.exec();
}
