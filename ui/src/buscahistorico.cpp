#include "ui/buscahistorico.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "ui/trabalhadores.h"

namespace ui {

// One read on a worker: whether a newer search has stopped it, and the book
// it is reading, for Interromper.
struct TBuscaHistorico::TLeitura {
  std::atomic<bool> parada{false};
  std::mutex guarda;
  livro::TLivro* livro = nullptr;

  void Parar() {
    const std::lock_guard<std::mutex> trava(guarda);
    parada = true;
    if (livro != nullptr) livro->Interromper();
  }
};

TBuscaHistorico::TBuscaHistorico(QObject* pai) : QObject(pai) {
  qRegisterMetaType<TRespostaBusca>();
  connect(this, &TBuscaHistorico::Lida, this, &TBuscaHistorico::Entregar, Qt::QueuedConnection);
}

TBuscaHistorico::~TBuscaHistorico() {
  Nova({});
  std::unique_lock<std::mutex> trava(guardaVivas_);
  semVivas_.wait(trava, [this] { return vivas_ == 0; });
}

std::uint64_t TBuscaHistorico::Nova(Abertura abrir) {
  abrir_ = std::move(abrir);
  pendentes_ = 0;
  const std::lock_guard<std::mutex> trava(guarda_);
  for (const std::shared_ptr<TLeitura>& leitura : correndo_) leitura->Parar();
  correndo_.clear();
  return ++atual_;
}

void TBuscaHistorico::Pagina(const livro::FiltroHistorico& filtro,
                             const std::optional<livro::LinhaHistorico>& depoisDe, int limite) {
  Rodar(true, [filtro, depoisDe, limite](livro::TLivro& livro, TRespostaBusca& resposta) {
    TPaginaLida& p = resposta.linhas;
    if (depoisDe) {
      p.depoisDe = depoisDe->numero;
    } else {
      p.proximoNumero = livro.ProximoNumero();
    }
    p.linhas = livro.PaginaHistorico(filtro, depoisDe ? &*depoisDe : nullptr, limite);
    p.fim = static_cast<int>(p.linhas.size()) < limite;
  });
}

void TBuscaHistorico::Totais(const livro::FiltroHistorico& filtro) {
  Rodar(false, [filtro](livro::TLivro& livro, TRespostaBusca& resposta) { resposta.totais = livro.Totais(filtro); });
}

void TBuscaHistorico::Rodar(bool pagina, const std::function<void(livro::TLivro&, TRespostaBusca&)>& ler) {
  if (!abrir_) return;
  auto leitura = std::make_shared<TLeitura>();
  {
    const std::lock_guard<std::mutex> trava(guarda_);
    correndo_.push_back(leitura);
  }
  ++pendentes_;
  TRespostaBusca resposta;
  resposta.busca = atual_;
  resposta.pagina = pagina;
  {
    const std::lock_guard<std::mutex> trava(guardaVivas_);
    ++vivas_;
  }
  Trabalhadores().start([this, leitura, abrir = abrir_, ler, resposta]() mutable {
    Ler(*leitura, abrir, ler, resposta);
    const std::lock_guard<std::mutex> trava(guardaVivas_);
    --vivas_;
    semVivas_.notify_all();
  });
}

void TBuscaHistorico::Ler(TLeitura& leitura, const Abertura& abrir,
                          const std::function<void(livro::TLivro&, TRespostaBusca&)>& ler, TRespostaBusca& resposta) {
  try {
    if (leitura.parada) return;
    const std::unique_ptr<livro::TLivro> livro = abrir();
    {
      const std::lock_guard<std::mutex> trava(leitura.guarda);
      if (leitura.parada) return;
      leitura.livro = livro.get();
    }
    ler(*livro, resposta);
  } catch (const livro::ErroLivro& erro) {
    resposta.erro = QString::fromUtf8(erro.what());
  } catch (const std::exception& erro) {
    resposta.erro = QString::fromLocal8Bit(erro.what());
  }
  {
    const std::lock_guard<std::mutex> trava(leitura.guarda);
    leitura.livro = nullptr;
  }
  if (!leitura.parada) emit Lida(resposta);
}

void TBuscaHistorico::Entregar(const TRespostaBusca& resposta) {
  if (resposta.busca != atual_) return;  // of a search given up since
  pendentes_ = std::max(0, pendentes_ - 1);
  {
    const std::lock_guard<std::mutex> trava(guarda_);
    correndo_.erase(std::remove_if(correndo_.begin(), correndo_.end(),
                                   [](const std::shared_ptr<TLeitura>& l) { return l.use_count() == 1; }),
                    correndo_.end());
  }
  if (resposta.erro) {
    emit Falhou(resposta.busca, *resposta.erro, resposta.pagina);
  } else if (resposta.pagina) {
    emit PaginaLida(resposta.busca, resposta.linhas);
  } else {
    emit TotaisLidos(resposta.busca, resposta.totais);
  }
}

}  // namespace ui
