// Qt's dialogs as the user meets them, in Portuguese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

QStringList Textos(QWidget* w) {
  QStringList r;
  r << "title: " + w->windowTitle();
  for (auto* l : w->findChildren<QLabel*>()) r << "label " + l->objectName() + ": " + l->text() + (l->isVisible() ? "" : " (hidden)");
  for (auto* b : w->findChildren<QAbstractButton*>()) r << "button " + b->objectName() + ": " + b->text() + (b->isVisible() ? "" : " (hidden)") + (b->isEnabled() ? "" : " (disabled)");
  for (auto* g : w->findChildren<QGroupBox*>()) r << "group " + g->objectName() + ": " + g->title();
  for (auto* t : w->findChildren<QTabWidget*>()) for (int i = 0; i < t->count(); ++i) r << "tab: " + t->tabText(i);
  for (auto* c : w->findChildren<QComboBox*>()) for (int i = 0; i < c->count(); ++i) r << "combo " + c->objectName() + ": " + c->itemText(i);
  return r;
}

TEST(Explorar, PrintDialog) {
  QPrinter printer;
  QPrintDialog dlg(&printer);
  dlg.open();
  QTest::qWait(100);
  for (const auto& t : Textos(&dlg)) std::printf("%s\n", qPrintable(t));
  dlg.reject();
}

}  // namespace
