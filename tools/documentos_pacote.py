#!/usr/bin/env python3
"""Build-time helper for the installed documentation.

  documentos_pacote.py changelog CHANGELOG.md SAIDA.gz --pacote NOME
                       --versao VERSAO --mantenedor "Nome <email>"
      Writes CHANGELOG.md as a Debian changelog, compressed. Fails when the
      first entry is not VERSAO: a package must not ship the notes of another
      version.

  documentos_pacote.py gz ENTRADA SAIDA.gz
      Compresses one file as Debian wants it: gzip -9, no name, no time stamp.

CHANGELOG.md holds entries of the form

  ## 1.2.0.1 - 2026-12-15

  - One change, which may go on
    over more lines.
  - Another change.

newest first; text before the first entry is ignored.
"""

import argparse
import datetime
import email.utils
import gzip
import re
import sys
import textwrap

CABECALHO = re.compile(r"^##\s+(\S+)\s+[-\u2013\u2014]\s+(\d{4}-\d{2}-\d{2})\s*$")


class ErroChangelog(Exception):
    pass


def ler_entradas(texto):
    """[(versao, data, [item, ...]), ...] in the order of the file."""
    entradas = []
    for numero, linha in enumerate(texto.splitlines(), start=1):
        if linha.startswith("## "):
            m = CABECALHO.match(linha)
            if not m:
                raise ErroChangelog(
                    f"line {numero}: an entry's heading is '## VERSION - YYYY-MM-DD'")
            try:
                data = datetime.date.fromisoformat(m.group(2))
            except ValueError as e:
                raise ErroChangelog(f"line {numero}: {e}") from None
            entradas.append((m.group(1), data, []))
        elif not entradas or not linha.strip():
            continue
        elif linha.startswith("- "):
            entradas[-1][2].append(linha[2:].strip())
        elif linha.startswith("  ") and entradas[-1][2]:
            entradas[-1][2][-1] += " " + linha.strip()
        else:
            raise ErroChangelog(f"line {numero}: expected a '- ' item: {linha!r}")
    for versao, _, itens in entradas:
        if not itens:
            raise ErroChangelog(f"the entry {versao} lists no change")
    return entradas


def changelog_debian(entradas, pacote, mantenedor):
    blocos = []
    for versao, data, itens in entradas:
        linhas = [f"{pacote} ({versao}) unstable; urgency=medium", ""]
        for item in itens:
            # Markdown code marks mean nothing in a plain-text changelog.
            item = item.replace("`", "")
            linhas += textwrap.wrap(item, width=78, initial_indent="  * ",
                                    subsequent_indent="    ",
                                    break_on_hyphens=False)
        momento = datetime.datetime(data.year, data.month, data.day,
                                    tzinfo=datetime.timezone.utc)
        linhas += ["", f" -- {mantenedor}  {email.utils.format_datetime(momento)}"]
        blocos.append("\n".join(linhas) + "\n")
    return "\n".join(blocos)


def gravar_gz(conteudo, saida):
    with open(saida, "wb") as arquivo:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9,
                           fileobj=arquivo, mtime=0) as gz:
            gz.write(conteudo)


def main():
    analisador = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = analisador.add_subparsers(dest="comando", required=True)
    c = sub.add_parser("changelog")
    c.add_argument("entrada")
    c.add_argument("saida")
    c.add_argument("--pacote", required=True)
    c.add_argument("--versao", required=True)
    c.add_argument("--mantenedor", required=True)
    g = sub.add_parser("gz")
    g.add_argument("entrada")
    g.add_argument("saida")
    args = analisador.parse_args()

    if args.comando == "gz":
        with open(args.entrada, "rb") as f:
            gravar_gz(f.read(), args.saida)
        return 0

    try:
        with open(args.entrada, encoding="utf-8") as f:
            entradas = ler_entradas(f.read())
        if not entradas:
            raise ErroChangelog("no entry")
        if entradas[0][0] != args.versao:
            raise ErroChangelog(
                f"the first entry is {entradas[0][0]}, the project's version is "
                f"{args.versao}: add an entry for {args.versao} at the top")
    except ErroChangelog as e:
        print(f"{args.entrada}: {e}", file=sys.stderr)
        return 1
    gravar_gz(changelog_debian(entradas, args.pacote, args.mantenedor).encode("utf-8"),
              args.saida)
    return 0


if __name__ == "__main__":
    sys.exit(main())
