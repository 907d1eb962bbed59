#!/usr/bin/python3
"""Prints what polib reads in each PO file named, as one JSON object:
{file: {"cabecalho": {field: value}, "cabecalhoMarcas": [flags],
        "entradas": [{msgctxt, msgid, msgid_plural, msgstr, msgstr_plural,
                      flags, referencias}]}}; obsolete entries are left out."""
import json
import sys

import polib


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
