/* The smallest executable that carries the version note as the build writes
   it (section ".note.quarvel.versao": name "Quarvel", type 1, ParteAlta and
   ParteBaixa of version 1.2.0.1): the ELF seed of the fuzz run. */
struct nota {
  unsigned tamanho_nome, tamanho_descritor, tipo;
  char nome[8];
  unsigned alta, baixa;
};

__attribute__((used, section(".note.quarvel.versao"), aligned(4)))
static const struct nota versao = {8, 8, 1, "Quarvel", (1u << 16) | 2u, (0u << 16) | 1u};

void _start(void) {
  for (;;) {
  }
}
