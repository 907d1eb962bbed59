// The history's reads off the window's thread: a page of the list and the
// footer's totals, each on a worker thread with a book of its own opened
// for that one read (a connection of its own, closed before the answer is
// handed back, no event loop inside it). The answers come back by queued
// signals, tagged with the search they belong to; a new search stops the
// reads of the older ones (the engine interrupts their statements) and
// their answers, should any still come, are dropped here.
#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "livro/livro.h"


namespace ui {

// A page as the worker read it: after `depoisDe` (none: the first page),
// and the book's next number at the time (the first page only; 0 unknown).
struct TPaginaLida {
  std::optional<std::int64_t> depoisDe;
  std::vector<livro::LinhaHistorico> linhas;
  bool fim = true;
  std::int64_t proximoNumero = 0;
};

// One read's answer, as a worker hands it back.
struct TRespostaBusca {
  std::uint64_t busca = 0;
  bool pagina = true;  // a page (else the totals)
  TPaginaLida linhas;
  livro::TotaisHistorico totais;
  std::optional<QString> erro;
};

class TBuscaHistorico : public QObject {
  Q_OBJECT
 public:
  // Opens, on the worker's thread, the book a read goes to.
  using Abertura = std::function<std::unique_ptr<livro::TLivro>()>;

  explicit TBuscaHistorico(QObject* pai = nullptr);
  // The reads still running are interrupted and waited for.
  ~TBuscaHistorico() override;
  TBuscaHistorico(const TBuscaHistorico&) = delete;
  TBuscaHistorico& operator=(const TBuscaHistorico&) = delete;

  // A new search on the book `abrir` opens: the reads of the older ones are
  // stopped. Returns the new search's tag.
  std::uint64_t Nova(Abertura abrir);
  [[nodiscard]] std::uint64_t Atual() const { return atual_; }
  // Reads of the present search: at most `limite` rows after `depoisDe`
  // (PaginaLida), and the totals (TotaisLidos).
  void Pagina(const livro::FiltroHistorico& filtro, const std::optional<livro::LinhaHistorico>& depoisDe, int limite);
  void Totais(const livro::FiltroHistorico& filtro);
  // Whether a read of the present search is still to answer.
  [[nodiscard]] bool Ocupada() const { return pendentes_ > 0; }

 signals:
  // Only for the present search (`busca` is Atual()), on the window's thread.
  void PaginaLida(std::uint64_t busca, const ui::TPaginaLida& pagina);
  void TotaisLidos(std::uint64_t busca, const livro::TotaisHistorico& totais);
  // The book could not be read (a page, or the totals); the message for the user.
  void Falhou(std::uint64_t busca, const QString& mensagem, bool pagina);
  // From a worker to the window's thread (queued): one read's answer.
  void Lida(const ui::TRespostaBusca& resposta);

 private:
  struct TLeitura;
  // Runs `ler` on a worker with a book of its own, for the present search.
  void Rodar(bool pagina, const std::function<void(livro::TLivro&, TRespostaBusca&)>& ler);
  // On a worker: one read, its answer signalled unless stopped meanwhile.
  void Ler(TLeitura& leitura, const Abertura& abrir, const std::function<void(livro::TLivro&, TRespostaBusca&)>& ler,
           TRespostaBusca& resposta);
  // On the window's thread: an answer of the present search, signalled.
  void Entregar(const TRespostaBusca& resposta);

  // The reads of this object still on a worker, for the destructor to
  // wait for (the workers themselves outlive it: see buscahistorico.cpp).
  std::mutex guardaVivas_;
  std::condition_variable semVivas_;
  int vivas_ = 0;
  Abertura abrir_;
  std::uint64_t atual_ = 0;
  int pendentes_ = 0;  // reads of the present search not yet answered
  // The reads running, for a new search to stop them.
  std::mutex guarda_;
  std::vector<std::shared_ptr<TLeitura>> correndo_;
};

}  // namespace ui

Q_DECLARE_METATYPE(ui::TRespostaBusca)
