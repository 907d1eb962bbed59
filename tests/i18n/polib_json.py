#!/usr/bin/python3
"""Prints what polib reads in each PO file named, as one JSON object:
{file: {"cabecalho": {field: value}, "cabecalhoMarcas": [flags],
        "entradas": [{msgctxt, msgid, msgid_plural, msgstr, msgstr_plural,
                      flags, referencias}]}}; obsolete entries are left out."""
import json
import re
import sys

import polib

# polib resolves only \\ \n \t \r and \"; GNU gettext (msgfmt, msgunfmt)
# also \a \b \f \v \? \' and octal and hex escapes, which msgunfmt writes for
# such bytes. With GNU's rule in place of polib's, polib reads what msgfmt does.
_SIMPLES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
            "\\": "\\", '"': '"', "'": "'", "?": "?"}


def _gnu(m):
    e = m.group(1)
    if e in _SIMPLES:
        return _SIMPLES[e]
    if e[0] == "x":
        return chr(int(e[1:], 16) & 0xFF)
    return chr(int(e, 8) & 0xFF)


def unescape_gnu(texto):
    return re.sub(r'\\([ntrabfv\\"\'?]|x[0-9A-Fa-f]+|[0-7]{1,3})', _gnu, texto)


polib.unescape = unescape_gnu


def referencia(ocorrencia):
    arquivo, linha = ocorrencia
    return arquivo + (":" + linha if linha else "")


def ler(caminho):
    po = polib.pofile(caminho)
    return {
        "cabecalho": dict(po.metadata),
        "cabecalhoMarcas": list(po.metadata_is_fuzzy or []),
        "entradas": [
            {
                "msgctxt": e.msgctxt,
                "msgid": e.msgid,
                "msgid_plural": e.msgid_plural,
                "msgstr": e.msgstr,
                "msgstr_plural": {str(k): v for k, v in sorted(e.msgstr_plural.items())},
                "flags": e.flags,
                "referencias": [referencia(o) for o in e.occurrences],
            }
            for e in po
            if not e.obsolete
        ],
    }


json.dump({c: ler(c) for c in sys.argv[1:]}, sys.stdout, ensure_ascii=False)
