# recibo_adicionar_nota_versao(<target> [<versao>])
#
# Writes a file version into <target>, which brtext::LerVersaoArquivo reads
# back. <versao> is "major.minor.release.build", each part 0..65535; without
# it the PROJECT_VERSION of the calling project is used, missing parts being 0.
#
# On Linux, which has no version resources, an ELF note: section
# ".note.quarvel.versao" (SHT_NOTE, 4-byte aligned), name "Quarvel", type 1,
# descriptor the two 32-bit words ParteAlta = major << 16 | minor and
# ParteBaixa = release << 16 | build.
#
# On Windows the VERSIONINFO resource: FILEVERSION and PRODUCTVERSION of the
# four numbers, and the texts Explorer shows, in Brazilian Portuguese
# (language 0x0416, code page 1200).

function(recibo_adicionar_nota_versao alvo)
  if(NOT TARGET ${alvo})
    message(FATAL_ERROR "recibo_adicionar_nota_versao: ${alvo} is not a target")
  endif()
  if(ARGC GREATER 1)
    set(versao "${ARGV1}")
  else()
    set(versao "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
  endif()

  string(REPLACE "." ";" partes "${versao}")
  list(LENGTH partes n)
  if(n GREATER 4)
    message(FATAL_ERROR "recibo_adicionar_nota_versao: version \"${versao}\" has more than four parts")
  endif()
  set(numeros "")
  foreach(i RANGE 0 3)
    set(parte 0)
    if(i LESS n)
      list(GET partes ${i} parte)
      if(parte STREQUAL "")
        set(parte 0)
      endif()
    endif()
    if(NOT parte MATCHES "^[0-9]+$" OR parte GREATER 65535)
      message(FATAL_ERROR "recibo_adicionar_nota_versao: \"${parte}\" in version \"${versao}\" is not a number from 0 to 65535")
    endif()
    math(EXPR parte "${parte}")  # drops leading zeros
    list(APPEND numeros ${parte})
  endforeach()
  list(GET numeros 0 major)
  list(GET numeros 1 minor)
  list(GET numeros 2 release)
  list(GET numeros 3 build)
  if(WIN32)
    _recibo_recurso_versao(${alvo} ${major} ${minor} ${release} ${build})
    return()
  endif()
  math(EXPR parte_alta "(${major} << 16) | ${minor}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR parte_baixa "(${release} << 16) | ${build}" OUTPUT_FORMAT HEXADECIMAL)

  set(fonte "${CMAKE_CURRENT_BINARY_DIR}/${alvo}_nota_versao.cpp")
  file(CONFIGURE OUTPUT "${fonte}" @ONLY CONTENT [=[
// Written by recibo_adicionar_nota_versao: file version @major@.@minor@.@release@.@build@.
#include <cstdint>

namespace {

struct NotaVersao {
  std::uint32_t tamanhoNome;
  std::uint32_t tamanhoDescritor;
  std::uint32_t tipo;
  char nome[8];
  std::uint32_t descritor[2];
};

// "used": nothing refers to the note, and it must stay in the executable.
[[gnu::used, gnu::section(".note.quarvel.versao"), gnu::aligned(4)]]
const NotaVersao notaVersao = {8, 8, 1, "Quarvel", {@parte_alta@u, @parte_baixa@u}};

}  // namespace
]=])
  target_sources(${alvo} PRIVATE "${fonte}")
endfunction()

# The VERSIONINFO resource of <alvo>, compiled by the resource compiler of
# the RC language (windres with MinGW), which the project enables on Windows.
function(_recibo_recurso_versao alvo major minor release build)
  get_target_property(tipo ${alvo} TYPE)
  get_target_property(nome_saida ${alvo} OUTPUT_NAME)
  if(NOT nome_saida)
    set(nome_saida ${alvo})
  endif()
  if(tipo STREQUAL "EXECUTABLE")
    set(tipo_arquivo "VFT_APP")
    set(sufixo "${CMAKE_EXECUTABLE_SUFFIX}")
  else()
    set(tipo_arquivo "VFT_DLL")
    set(sufixo "${CMAKE_SHARED_LIBRARY_SUFFIX}")
  endif()
  set(versao_texto "${major}.${minor}.${release}.${build}")
  if(DEFINED RECIBO_NOME)
    set(produto "${RECIBO_NOME}")
  else()
    set(produto "${PROJECT_NAME}")
  endif()
  set(fonte "${CMAKE_CURRENT_BINARY_DIR}/${alvo}_versao.rc")
  # The strings are UTF-16 in the resource (code page 1200); the .rc itself
  # is read as UTF-8.
  file(CONFIGURE OUTPUT "${fonte}" @ONLY CONTENT [=[
// Written by recibo_adicionar_nota_versao: file version @versao_texto@.
#pragma code_page(65001)
#include <winver.h>

VS_VERSION_INFO VERSIONINFO
FILEVERSION @major@,@minor@,@release@,@build@
PRODUCTVERSION @major@,@minor@,@release@,@build@
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS_NT_WINDOWS32
FILETYPE @tipo_arquivo@
FILESUBTYPE VFT2_UNKNOWN
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "041604B0"
    BEGIN
      VALUE "CompanyName", "Quarvel"
      VALUE "FileDescription", "@produto@: recibos de pagamento"
      VALUE "FileVersion", "@versao_texto@"
      VALUE "InternalName", "@nome_saida@"
      VALUE "LegalCopyright", "Quarvel"
      VALUE "OriginalFilename", "@nome_saida@@sufixo@"
      VALUE "ProductName", "@produto@"
      VALUE "ProductVersion", "@versao_texto@"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0416, 1200
  END
END
]=])
  target_sources(${alvo} PRIVATE "${fonte}")
endfunction()
