#include "ui/campos.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "brtext/texto.h"
#include "nucleo/numalinha.h"
#include "nucleo/formatosistema.h"
#include "ui/textosjanelas.h"

namespace ui {
namespace {

QString Maiusculas(const QString& texto) {
  const QByteArray utf8 = texto.toUtf8();
  return QString::fromStdString(
      brtext::MaiusculasUTF8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

// Each line break, CR LF, CR or LF, one blank; a text without one is kept
// as it is (shared, not copied).
QString NumaLinha(const QString& texto) {
  if (!texto.contains(QLatin1Char('\r')) && !texto.contains(QLatin1Char('\n'))) return texto;
  return nucleo::TextoNumaLinha<QString>(texto, false);
}

// A validator that never refuses and hands back the text as the field keeps
// it. Qt runs it on typed and on assigned text alike, and applies what it
// hands back before it signals the change, so the field signals one change
// only. Typed and pasted text arrives adjusted already (a text the validator
// changes loses Qt's undo history), into a text that is adjusted: while the
// field says so, there is nothing to do.
class TValidadorMaiusculas : public QValidator {
 public:
  TValidadorMaiusculas(const bool& entradaAjustada, QObject* pai)
      : QValidator(pai), entradaAjustada_(entradaAjustada) {}
  State validate(QString& texto, int& posicao) const override {
    if (entradaAjustada_) return Acceptable;
    const QString ajustado = TEditMaiusculas::Ajustado(texto);
    if (ajustado != texto) {
      // Upper case can change a text's length (ß becomes SS), and so does
      // CR LF: the cursor stays after the same characters.
      posicao = static_cast<int>(TEditMaiusculas::Ajustado(texto.left(posicao)).size());
      texto = ajustado;
    }
    return Acceptable;
  }

 private:
  const bool& entradaAjustada_;
};

// Qt's list of files writes sizes and dates in the system's formats (under
// an English system "12/16/26 4:19 PM"); the program's dialogs write them as
// its window does, in the program's locale (QLocale's default).
class TFormatosDoPrograma : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  static constexpr int kColunaTamanho = 1;
  static constexpr int kColunaData = 3;

  QVariant data(const QModelIndex& indice, int papel) const override {
    const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (arquivos != nullptr && papel == Qt::DisplayRole &&
        (indice.column() == kColunaTamanho || indice.column() == kColunaData)) {
      const QModelIndex origem = mapToSource(indice);
      if (indice.column() == kColunaData)
        return QLocale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
      if (arquivos->isDir(origem)) return QString();
      return QLocale().formattedDataSize(arquivos->size(origem));
    }
    return QIdentityProxyModel::data(indice, papel);
  }
};

// The date field's drop-down button 14 pixels wide instead of the style's
// 19 or so: in the window's 89 pixels the whole date then shows ("28/08/2088"
// takes 69 with the field's font). The style draws and hit-tests through
// these rectangles.
class TEstiloData : public QProxyStyle {
 public:
  static constexpr int kLarguraBotao = 14;
  static constexpr int kBorda = 2;
  QRect subControlRect(ComplexControl controle, const QStyleOptionComplex* opcao, SubControl parte,
                       const QWidget* widget) const override {
    if (controle == CC_ComboBox && opcao != nullptr &&
        (parte == SC_ComboBoxArrow || parte == SC_ComboBoxEditField)) {
      const QRect r = opcao->rect;
      QRect parteRect = parte == SC_ComboBoxArrow
                            ? QRect(r.right() - kLarguraBotao + 1, r.top(), kLarguraBotao, r.height())
                            : QRect(r.left() + kBorda, r.top() + kBorda, r.width() - 2 * kBorda - kLarguraBotao,
                                    r.height() - 2 * kBorda);
      return visualRect(opcao->direction, r, parteRect);
    }
    return QProxyStyle::subControlRect(controle, opcao, parte, widget);
  }
};

}  // namespace

TEditMaiusculas::TEditMaiusculas(QWidget* pai) : QLineEdit(pai) {
  setValidator(new TValidadorMaiusculas(entradaAjustada_, this));
  // An edit that goes in whole takes the warning of an earlier cut away.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (cortado_ || !avisandoCorte_) return;
    avisandoCorte_ = false;
    setToolTip(dicaAntesDoCorte_);
  });
}

void TEditMaiusculas::AvisarSeCortou() {
  if (!cortado_) return;
  cortado_ = false;
  if (!avisandoCorte_) dicaAntesDoCorte_ = toolTip();
  avisandoCorte_ = true;
  const QString aviso = textos::Texto(textos::stextocortado, {QString::number(LimiteDigitacao())});
  setToolTip(aviso);
  QToolTip::showText(mapToGlobal(QPoint(0, height())), aviso, this);
}

QString TEditMaiusculas::Ajustado(const QString& texto) { return Maiusculas(NumaLinha(texto)); }

void TEditMaiusculas::AtribuirInteiro(const QString& texto) {
  if (limite_ < 0) limite_ = maxLength();
  const QString ajustado = Ajustado(texto);
  const int maximo = std::max(limite_, static_cast<int>(ajustado.size()));
  // Never below the present text, which setMaxLength would cut.
  if (maximo >= maxLength()) {
    setMaxLength(maximo);
    setText(ajustado);
  } else {
    setText(ajustado);
    setMaxLength(maximo);
  }
}

QString TEditMaiusculas::ParaInserir(const QString& texto, qsizetype substituidos) const {
  QString r = Ajustado(texto);
  const qsizetype livre =
      std::max<qsizetype>(0, LimiteDigitacao() - (text().size() - substituidos));
  if (r.size() > livre) {
    cortado_ = true;
    r.truncate(livre);
    if (!r.isEmpty() && r.back().isHighSurrogate()) r.chop(1);
  }
  return r;
}

void TEditMaiusculas::FecharPassoDesfazer() {
  // Qt ends an undo step whenever the cursor moves: a move away and back
  // ends it with nothing the user can see.
  if (hasSelectedText() || text().isEmpty()) return;
  const QSignalBlocker bloqueio(this);
  const int cursor = cursorPosition();
  setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
  setCursorPosition(cursor);
}

void TEditMaiusculas::Colar(QClipboard::Mode modo) {
  if (isReadOnly()) return;
  const QString texto = ParaInserir(QGuiApplication::clipboard()->text(modo), selectedText().size());
  if (texto.isEmpty() && !hasSelectedText()) {
    AvisarSeCortou();
    return;
  }
  FecharPassoDesfazer();
  {
    const QScopedValueRollback<bool> ajustada(entradaAjustada_, true);
    insert(texto);
  }
  FecharPassoDesfazer();
  AvisarSeCortou();
}

void TEditMaiusculas::keyPressEvent(QKeyEvent* evento) {
  if (evento->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) {
      const bool selecao = evento->key() == Qt::Key_Insert &&
                           evento->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
      Colar(selecao ? QClipboard::Selection : QClipboard::Clipboard);
    }
    evento->accept();
    return;
  }
  if (evento->key() == Qt::Key_Y && evento->modifiers() == Qt::ControlModifier &&
      !evento->matches(QKeySequence::Redo)) {
    // Ctrl+Y redoes too, as on the other desktops.
    if (!isReadOnly()) redo();
    evento->accept();
    return;
  }
  const QString texto = evento->text();
  if (!isReadOnly() && !texto.isEmpty() && texto.at(0).isPrint()) {
    const QString novo = ParaInserir(texto, selectedText().size());
    const QScopedValueRollback<bool> ajustada(entradaAjustada_, true);
    if (novo != texto) {
      QKeyEvent ajustado(evento->type(), evento->key(), evento->modifiers(),
                         evento->nativeScanCode(), evento->nativeVirtualKey(),
                         evento->nativeModifiers(), novo, evento->isAutoRepeat(),
                         static_cast<quint16>(evento->count()));
      QLineEdit::keyPressEvent(&ajustado);
      evento->setAccepted(ajustado.isAccepted());
    } else {
      QLineEdit::keyPressEvent(evento);
    }
    AvisarSeCortou();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

void TEditMaiusculas::inputMethodEvent(QInputMethodEvent* evento) {
  const QString texto = evento->commitString();
  if (!isReadOnly() && !texto.isEmpty()) {
    const QString novo = ParaInserir(texto, selectedText().size() + evento->replacementLength());
    const QScopedValueRollback<bool> ajustada(entradaAjustada_, true);
    if (novo != texto) {
      QInputMethodEvent ajustado(evento->preeditString(), evento->attributes());
      ajustado.setCommitString(novo, evento->replacementStart(), evento->replacementLength());
      QLineEdit::inputMethodEvent(&ajustado);
      evento->setAccepted(ajustado.isAccepted());
    } else {
      QLineEdit::inputMethodEvent(evento);
    }
    AvisarSeCortou();
    return;
  }
  QLineEdit::inputMethodEvent(evento);
}

void TEditMaiusculas::mouseReleaseEvent(QMouseEvent* evento) {
  // The middle button pastes the selection on X11.
  if (evento->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    Colar(QClipboard::Selection);
    // The rest of Qt's handling, less its own paste.
    QMouseEvent resto(evento->type(), evento->position(), evento->scenePosition(),
                      evento->globalPosition(), Qt::NoButton, evento->buttons(),
                      evento->modifiers(), evento->pointingDevice());
    QLineEdit::mouseReleaseEvent(&resto);
    evento->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(evento);
}

void TEditMaiusculas::dropEvent(QDropEvent* evento) {
  const QMimeData* dados = evento->mimeData();
  if (!isReadOnly() && dados != nullptr && dados->hasText()) {
    const QString texto = dados->text();
    // Qt drops at the mouse with nothing selected.
    const QString novo = ParaInserir(texto, 0);
    const QScopedValueRollback<bool> ajustada(entradaAjustada_, true);
    if (novo != texto) {
      QMimeData ajustados;
      ajustados.setText(novo);
      QDropEvent ajustado(evento->position(), evento->possibleActions(), &ajustados,
                          evento->buttons(), evento->modifiers(), evento->type());
      ajustado.setDropAction(evento->dropAction());
      QLineEdit::dropEvent(&ajustado);
      evento->setDropAction(ajustado.dropAction());
      evento->setAccepted(ajustado.isAccepted());
    } else {
      QLineEdit::dropEvent(evento);
    }
    AvisarSeCortou();
    return;
  }
  QLineEdit::dropEvent(evento);
}

void TEditMaiusculas::contextMenuEvent(QContextMenuEvent* evento) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  // Qt's menu, its "Paste" going through the field's own. Qt 6.4 names
  // none of the menu's actions: "Paste" is known by its text.
  const QString textoColar = QLineEdit::tr("&Paste");
  for (QAction* acao : menu->actions()) {
    if (acao->objectName() == QStringLiteral("edit-paste") ||
        acao->text().section(QLatin1Char('\t'), 0, 0) == textoColar) {
      disconnect(acao, &QAction::triggered, this, nullptr);  // Qt connects it by name
      connect(acao, &QAction::triggered, this, [this] { Colar(); });
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(evento->globalPos());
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
  const auto [ordem, separador] = nucleo::OrdemDaData(local.dateFormat(QLocale::ShortFormat));
  separador_ = separador;
  QStringList partes;
  for (const QChar c : ordem) {
    partes << (c == QLatin1Char('d') ? QStringLiteral("dd")
               : c == QLatin1Char('m') ? QStringLiteral("MM")
                                       : QStringLiteral("yyyy"));
  }
  setDisplayFormat(partes.join(separador));
  auto* estilo = new TEstiloData();
  estilo->setParent(this);
  setStyle(estilo);
  lineEdit()->installEventFilter(this);
  paletaNormal_ = palette();
  connect(this, &QDateEdit::dateChanged, this, &TDataEdit::AvisarDataDistante);
}

int TDataEdit::AnoDeDoisDigitos(int ano) { return ano <= 40 ? 2000 + ano : 1900 + ano; }

bool TDataEdit::DataDistante(const QDate& data, const QDate& hoje) {
  return data.isValid() && hoje.isValid() && (data > hoje.addYears(1) || data < hoje.addYears(-1));
}

void TDataEdit::AvisarDataDistante() {
  const bool distante = DataDistante(date(), QDate::currentDate());
  if (distante == avisando_) return;
  if (distante) {
    paletaNormal_ = palette();
    QPalette p = paletaNormal_;
    p.setColor(QPalette::Base, kCorDataDistante);
    setPalette(p);
    setToolTip(textos::Texto(textos::sdatadistante));
  } else {
    setPalette(paletaNormal_);
    setToolTip(QString());
  }
  avisando_ = distante;
}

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

void TDataEdit::IrParaOInicio() {
  secaoAvancou_ = false;
  if (sectionCount() > 0) setSelectedSection(sectionAt(0));
}

bool TDataEdit::focusNextPrevChild(bool proximo) {
  // Tab leaves the field instead of walking its sections; the arrow keys
  // and typing still move between day, month and year. (A typed separator
  // never comes here: keyPressEvent takes it.)
  CompletarAno();
  return QWidget::focusNextPrevChild(proximo);
}

void TDataEdit::focusInEvent(QFocusEvent* evento) {
  QDateEdit::focusInEvent(evento);
  secaoAvancou_ = false;
  switch (evento->reason()) {
    case Qt::MouseFocusReason:
      // The click's own release puts the cursor where it fell: the start
      // comes after it.
      entrouPeloMouse_ = true;
      break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
      // Back from another window or from the calendar: where it was.
      break;
    default:
      IrParaOInicio();
      break;
  }
}

void TDataEdit::focusOutEvent(QFocusEvent* evento) {
  entrouPeloMouse_ = false;
  secaoAvancou_ = false;
  CompletarAno();
  QDateEdit::focusOutEvent(evento);
}

bool TDataEdit::Separador(const QKeyEvent& evento) const {
  const QString texto = evento.text();
  if (texto.size() != 1 || (evento.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0) return false;
  const QChar c = texto.front();
  return c == separador_ || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

void TDataEdit::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) CompletarAno();
  if ((evento->key() == Qt::Key_Home || evento->key() == Qt::Key_End) &&
      (evento->modifiers() & ~Qt::KeypadModifier) == 0 && sectionCount() > 0) {
    // Qt puts a bare cursor there, and digits typed then change nothing
    // of the day: Home and End select the first and the last section, as
    // the arrows do.
    secaoAvancou_ = false;
    setSelectedSection(sectionAt(evento->key() == Qt::Key_Home ? 0 : sectionCount() - 1));
    evento->accept();
    return;
  }
  if (Separador(*evento)) {
    // Qt's own handling of a separator key calls focusNextPrevChild, which
    // here leaves the field. A separator moves on to the next section,
    // unless the section it closes has already moved on by itself (or it
    // is the last one): then it is what the user writes between the two.
    const bool ultima = currentSectionIndex() >= sectionCount() - 1;
    if (!secaoAvancou_ && !ultima) QDateEdit::focusNextPrevChild(true);
    secaoAvancou_ = false;
    evento->accept();
    return;
  }
  const int antes = currentSectionIndex();
  const bool digito = !evento->text().isEmpty() && evento->text().front().isDigit();
  QDateEdit::keyPressEvent(evento);
  secaoAvancou_ = digito && currentSectionIndex() != antes;
}

void TDataEdit::mouseReleaseEvent(QMouseEvent* evento) {
  // A click on the frame or the drop-down button, outside the text.
  entrouPeloMouse_ = false;
  QDateEdit::mouseReleaseEvent(evento);
}

bool TDataEdit::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == lineEdit()) {
    if (evento->type() == QEvent::MouseButtonPress) secaoAvancou_ = false;
    if (evento->type() == QEvent::MouseButtonRelease && entrouPeloMouse_) {
      // The line edit's own release first (it may end a selection), then
      // the start of the date.
      entrouPeloMouse_ = false;
      QCoreApplication::sendEvent(objeto, evento);
      IrParaOInicio();
      return true;
    }
  }
  return QDateEdit::eventFilter(objeto, evento);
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

QString PastaDocumentos() {
  const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return pasta.isEmpty() || !QFileInfo(pasta).isDir() ? QDir::homePath() : pasta;
}

QString PerguntarArquivoParaSalvar(QWidget* pai, const QString& nomeObjeto, const QString& titulo,
                                   const QString& filtro, const QString& sufixo,
                                   const QString& pasta, const QString& nome, bool* duasVias) {
  QFileDialog dialogo(pai, titulo, pasta, filtro);
  dialogo.setObjectName(nomeObjeto);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setProxyModel(new TFormatosDoPrograma(&dialogo));
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setDefaultSuffix(sufixo);
  dialogo.selectFile(QDir(pasta).filePath(nome));
  QCheckBox* vias = nullptr;
  // Qt's own dialog lays itself out in a grid: the option goes under it.
  if (auto* grade = qobject_cast<QGridLayout*>(dialogo.layout()); grade != nullptr && duasVias != nullptr) {
    vias = new QCheckBox(textos::Texto(textos::sduasvias), &dialogo);
    vias->setObjectName(QStringLiteral("chkDuasVias"));
    vias->setToolTip(textos::Texto(textos::sdicaduasvias));
    vias->setChecked(*duasVias);
    grade->addWidget(vias, grade->rowCount(), 0, 1, -1);
  }
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  if (vias != nullptr) *duasVias = vias->isChecked();
  return dialogo.selectedFiles().constFirst();
}

}  // namespace ui
