#include "i18n/mensagens.h"

#include <cerrno>

namespace i18n::mensagens {

const RecursoTexto sfopenerror{"mensagens.sfopenerror", "Unable to open file \"%s\""};
const RecursoTexto sfcreateerror{"mensagens.sfcreateerror", "Unable to create file \"%s\""};
const RecursoTexto sinvalidop{"mensagens.sinvalidop", "Invalid floating point operation"};
const RecursoTexto soutofmemory{"mensagens.soutofmemory", "Out of memory"};

const RecursoTexto seacces{"mensagens.seacces", "Permission denied"};
const RecursoTexto senoent{"mensagens.senoent", "No such file or directory"};
const RecursoTexto senotdir{"mensagens.senotdir", "Not a directory"};
const RecursoTexto seisdir{"mensagens.seisdir", "Is a directory"};
const RecursoTexto serofs{"mensagens.serofs", "Read-only file system"};
const RecursoTexto senospc{"mensagens.senospc", "No space left on device"};
const RecursoTexto sedquot{"mensagens.sedquot", "Disk quota exceeded"};
const RecursoTexto sefbig{"mensagens.sefbig", "File too large"};
const RecursoTexto seloop{"mensagens.seloop", "Too many levels of symbolic links"};
const RecursoTexto seio{"mensagens.seio", "Input/output error"};
const RecursoTexto sunknownerror{"mensagens.sunknownerror", "System error %s"};
const RecursoTexto snotregular{"mensagens.snotregular", "Not a regular file"};
const RecursoTexto stoolarge{"mensagens.stoolarge", "Larger than %s"};

const RecursoTexto stryagain{"mensagens.stryagain", "Try again"};
const RecursoTexto sclosewithoutsaving{"mensagens.sclosewithoutsaving", "Close without saving"};

}  // namespace i18n::mensagens

namespace i18n {

std::string MensagemErroSistema(int codigo) {
  using namespace mensagens;
  switch (codigo) {
    case EACCES:
    case EPERM:
      return std::string(seacces.Texto());
    case ENOENT:
      return std::string(senoent.Texto());
    case ENOTDIR:
      return std::string(senotdir.Texto());
    case EISDIR:
      return std::string(seisdir.Texto());
    case EROFS:
      return std::string(serofs.Texto());
    case ENOSPC:
      return std::string(senospc.Texto());
    case EDQUOT:
      return std::string(sedquot.Texto());
    case EFBIG:
      return std::string(sefbig.Texto());
    case ELOOP:
      return std::string(seloop.Texto());
    case EIO:
      return std::string(seio.Texto());
    default:
      return Formatar(sunknownerror.Texto(), {std::to_string(codigo)});
  }
}

}  // namespace i18n
