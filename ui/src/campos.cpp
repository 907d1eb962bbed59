#include "ui/campos.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QValidator>

#include "brtext/texto.h"

namespace ui {
namespace {

QString Maiusculas(const QString& texto) {
  const QByteArray utf8 = texto.toUtf8();
  return QString::fromStdString(
      brtext::MaiusculasUTF8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

// A validator that never refuses and hands back the text in upper case. Qt
// runs it on typed and on assigned text alike, and applies what it hands
// back before it signals the change, so the field signals one change only.
class TValidadorMaiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& texto, int& posicao) const override {
    const QString maiusculas = Maiusculas(texto);
    if (maiusculas != texto) {
      // Upper case can change a text's length (ß becomes SS): the cursor
      // stays after the same characters.
      posicao = static_cast<int>(Maiusculas(texto.left(posicao)).size());
      texto = maiusculas;
    }
    return Acceptable;
  }
};

}  // namespace

TEditMaiusculas::TEditMaiusculas(QWidget* pai) : QLineEdit(pai) {
  setValidator(new TValidadorMaiusculas(this));
}

TDataEdit::TDataEdit(QWidget* pai) : QDateEdit(pai) {
  setCalendarPopup(true);
  setDateRange(QDate(1752, 10, 1), QDate(9999, 12, 31));
  // Day, month and year in the order of the program's locale's short date
  // (QLocale's default, set at start with the number and date settings), with
  // its separator; always two-digit day and month and a four-digit year. The
  // calendar's month and day names come from the same locale.
  const QLocale local;
  setLocale(local);
  const QString curta = local.dateFormat(QLocale::ShortFormat);
  QString ordem;
  QChar separador = QLatin1Char('/');
  bool achouSeparador = false;
  for (const QChar c : curta) {
    const QChar l = c.toLower();
    if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) {
      if (!ordem.contains(l)) ordem += l;
    } else if (!ordem.isEmpty() && !achouSeparador && !c.isLetter() && c != QLatin1Char('\'')) {
      separador = c;
      achouSeparador = true;
    }
  }
  for (const QChar c : QStringLiteral("dmy")) {
    if (!ordem.contains(c)) ordem += c;
  }
  QStringList partes;
  for (const QChar c : ordem) {
    partes << (c == QLatin1Char('d') ? QStringLiteral("dd")
               : c == QLatin1Char('m') ? QStringLiteral("MM")
                                       : QStringLiteral("yyyy"));
  }
  setDisplayFormat(partes.join(separador));
}

int TDataEdit::AnoDeDoisDigitos(int ano) { return ano <= 40 ? 2000 + ano : 1900 + ano; }

void TDataEdit::CompletarAno() {
  const QString ano = sectionText(QDateTimeEdit::YearSection).trimmed();
  if (ano.isEmpty() || ano.size() > 2) return;
  bool ok = false;
  const int dois = ano.toInt(&ok);
  if (!ok) return;
  const int dia = sectionText(QDateTimeEdit::DaySection).toInt();
  const int mes = sectionText(QDateTimeEdit::MonthSection).toInt();
  const QDate completa(AnoDeDoisDigitos(dois), mes, dia);
  if (completa.isValid()) setDate(completa);
}

bool TDataEdit::focusNextPrevChild(bool proximo) {
  // Tab leaves the field instead of walking its sections; the arrow keys
  // and typing still move between day, month and year.
  CompletarAno();
  return QWidget::focusNextPrevChild(proximo);
}

void TDataEdit::focusOutEvent(QFocusEvent* evento) {
  CompletarAno();
  QDateEdit::focusOutEvent(evento);
}

void TDataEdit::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) CompletarAno();
  QDateEdit::keyPressEvent(evento);
}

TLabelClicavel::TLabelClicavel(QWidget* pai) : QLabel(pai) {}

void TLabelClicavel::mouseReleaseEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
    emit clicado();
  QLabel::mouseReleaseEvent(evento);
}

void TLabelClicavel::enterEvent(QEnterEvent* evento) {
  emit mouseEntrou();
  QLabel::enterEvent(evento);
}

void TLabelClicavel::leaveEvent(QEvent* evento) {
  emit mouseSaiu();
  QLabel::leaveEvent(evento);
}

void TEstiloBotao::drawControl(ControlElement elemento, const QStyleOption* opcao,
                               QPainter* pintor, const QWidget* widget) const {
  const auto* botao = qstyleoption_cast<const QStyleOptionButton*>(opcao);
  if (elemento != CE_PushButtonLabel || botao == nullptr || botao->icon.isNull() ||
      botao->text.isEmpty()) {
    QProxyStyle::drawControl(elemento, opcao, pintor, widget);
    return;
  }
  // Glyph and caption centred together in the button's contents.
  QString legenda = botao->text;
  legenda.remove(QLatin1Char('&'));
  const QSize icone = botao->iconSize;
  const int larguraTexto = botao->fontMetrics.horizontalAdvance(legenda);
  const QRect r = botao->rect;
  const int x = r.x() + (r.width() - (icone.width() + kEspacoGlifo + larguraTexto)) / 2;
  const QIcon::Mode modo = (botao->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
  const QPixmap imagem = botao->icon.pixmap(icone, pintor->device()->devicePixelRatio(), modo);
  pintor->drawPixmap(QRect(QPoint(x, r.y() + (r.height() - icone.height()) / 2), icone), imagem);

  QStyleOptionButton texto(*botao);
  texto.icon = QIcon();
  texto.rect = QRect(x + icone.width() + kEspacoGlifo, r.y(), larguraTexto, r.height());
  QProxyStyle::drawControl(elemento, &texto, pintor, widget);
}

}  // namespace ui
