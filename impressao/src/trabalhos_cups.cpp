// The jobs of a queue as CUPS keeps them: the list through cupsGetJobs2, and
// for a finished job whose attributes the server has put away (the list then
// gives no title or time) the job's own attributes.
#include <cups/cups.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "moduloimpressora.h"

namespace impressao {

namespace {

EstadoTrabalho Estado(int estado) {
  switch (estado) {
    case IPP_JSTATE_COMPLETED:
      return EstadoTrabalho::Concluido;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
      return EstadoTrabalho::Falhou;
    default:
      return EstadoTrabalho::NaFila;  // pending, held, processing, stopped
  }
}

// A job's title, state and time of creation asked of the server by its id
// (Get-Job-Attributes); false when it does not answer.
bool Atributos(int id, std::string& titulo, int& estado, std::int64_t& criado) {
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  std::snprintf(uri, sizeof uri, "ipp://localhost/jobs/%d", id);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  static const char* const kPedidos[] = {"job-name", "job-state", "time-at-creation"};
  ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kPedidos);
  // cupsDoRequest frees the request.
  const std::unique_ptr<ipp_t, void (*)(ipp_t*)> resposta(cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/"), ippDelete);
  if (!resposta || ippGetStatusCode(resposta.get()) > IPP_STATUS_OK_CONFLICTING) return false;
  if (ipp_attribute_t* a = ippFindAttribute(resposta.get(), "job-name", IPP_TAG_NAME)) {
    titulo = ippGetString(a, 0, nullptr);
  }
  if (ipp_attribute_t* a = ippFindAttribute(resposta.get(), "job-state", IPP_TAG_ENUM)) estado = ippGetInteger(a, 0);
  if (ipp_attribute_t* a = ippFindAttribute(resposta.get(), "time-at-creation", IPP_TAG_INTEGER)) {
    criado = ippGetInteger(a, 0);
  }
  return true;
}

}  // namespace

std::vector<TTrabalho> interno::TrabalhosDoServidor(const std::string& fila, const std::string& titulo) {
  cups_job_t* lista = nullptr;
  const int quantos = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lista, fila.c_str(), 1, CUPS_WHICHJOBS_ALL);
  std::vector<TTrabalho> trabalhos;
  for (int i = 0; i < quantos; ++i) {
    const cups_job_t& j = lista[i];
    std::string nome = j.title ? j.title : "";
    int estado = j.state;
    std::int64_t criado = j.creation_time;
    if ((nome.empty() || criado == 0) && !Atributos(j.id, nome, estado, criado)) continue;
    if (nome == titulo) trabalhos.push_back({j.id, Estado(estado), criado});
  }
  if (quantos > 0) cupsFreeJobs(quantos, lista);
  std::sort(trabalhos.begin(), trabalhos.end(), [](const TTrabalho& a, const TTrabalho& b) {
    return a.criadoEm != b.criadoEm ? a.criadoEm < b.criadoEm : a.id < b.id;
  });
  return trabalhos;
}

}  // namespace impressao
