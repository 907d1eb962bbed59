// The translator that gives Qt its texts in Portuguese: it answers Qt's
// (context, source, disambiguation) from the current texts of the resource
// strings under the keys of the generated table of Qt's texts.
#pragma once

#include <QTranslator>

namespace i18n {

struct EntradaRecurso;
class TabelaRecursos;

class TradutorQt : public QTranslator {
  Q_OBJECT

 public:
  // Registers Qt's texts in the table if they are not there yet. The table
  // must outlive the translator.
  explicit TradutorQt(TabelaRecursos& tabela, QObject* pai = nullptr);

  // The current text when it differs from Qt's source; a null QString (Qt
  // then shows its source) otherwise or for a text we do not know. A
  // disambiguation we do not know is tried without, as Qt's translator does.
  // With a count n > 1 a numerus text takes its plural form. On the global
  // table, the catalog of the text's Qt context is loaded first if it is not
  // yet (CarregarCatalogoQt).
  [[nodiscard]] QString translate(const char* contexto, const char* fonte,
                                  const char* desambiguacao = nullptr, int n = -1) const override;

  [[nodiscard]] bool isEmpty() const override { return false; }

  // True when a catalog holds the text (with or without its disambiguation),
  // translated or kept as it is.
  [[nodiscard]] bool Conhece(const char* contexto, const char* fonte,
                             const char* desambiguacao = nullptr) const;

 private:
  // Nothing is built per text: a binary search of the generated table finds the text,
  // and the resource-string table its current form.
  TabelaRecursos* tabela_;
};

}  // namespace i18n
