#!/usr/bin/env python3
"""Builds the icon font "Orva-Font" (TrueType) from its code table and glyph sources.

The code table (``codes_orva_font.txt``: a name and ``U+XXXX`` a line, ``#``
comments) lists every code point of the font. Each drawing is an SVG file of
the glyphs folder named after its code in hexadecimal (``f023.svg`` for
U+F023), drawn in a 1000 x 1000 box (y down) with ``path`` elements only:
filled outlines, holes turning the other way. A code point of the table
without drawing gets the shared placeholder glyph, which ``.notdef`` shows
too. Every glyph advances by the em, the box sitting between the ascender and
the descender, so that a glyph is as wide as the font is high. The font's
dates, names and versions are fixed, so that two builds of the same sources
give the same bytes.

    generer_police.py --table ui/drawing/codes_orva_font.txt \
        --glyphes tools/police_icones/glyphes --sortie OrvaFont.ttf
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import parse_path

FAMILLE = "Orva-Font"
UNITES = 1000
# Ascender and descender in whole pixels at every size that is a multiple of 8.
ASCENDANTE = 875
# 2026-01-01 00:00:00 UTC, in seconds since 1904 (the font format's epoch).
DATE_FIXE = 3850329600
NOM_SOURCE = re.compile(r"^([0-9a-f]{4,6})\.svg$")
LIGNE_TABLE = re.compile(r"^(\w+) U\+([0-9A-F]{4,6})$")
SVG = "{http://www.w3.org/2000/svg}"
# The placeholder: a square frame around a small diamond.
ATTENTE = ["M150 150 L850 150 L850 850 L150 850 Z M230 230 L230 770 L770 770 L770 230 Z "
           "M500 380 L620 500 L500 620 L380 500 Z"]
NOM_ATTENTE = "attente"


class ErreurSource(Exception):
    """A glyph source that cannot be read."""


def lire_glyphes(dossier):
    """The glyph sources of the folder: a sorted list of (code, [path data])."""
    glyphes = []
    for nom in sorted(os.listdir(dossier)):
        if not nom.endswith(".svg"):
            continue
        m = NOM_SOURCE.match(nom)
        if not m:
            raise ErreurSource(f"{nom}: le nom doit être le code en hexadécimal minuscule")
        chemin = os.path.join(dossier, nom)
        try:
            racine = ET.parse(chemin).getroot()
        except ET.ParseError as e:
            raise ErreurSource(f"{nom}: {e}") from e
        traces = [p.get("d", "") for p in racine.iter(SVG + "path")]
        if not traces or not all(traces):
            raise ErreurSource(f"{nom}: aucun tracé")
        glyphes.append((int(m.group(1), 16), traces))
    return glyphes


def lire_table(chemin):
    """The code table: a list of (name, code) in the file's order."""
    table = []
    with open(chemin, encoding="utf-8") as f:
        for numero, ligne in enumerate(f, 1):
            ligne = ligne.strip()
            if not ligne or ligne.startswith("#"):
                continue
            m = LIGNE_TABLE.match(ligne)
            if not m:
                raise ErreurSource(f"{chemin}:{numero}: ligne illisible")
            table.append((m.group(1), int(m.group(2), 16)))
    noms = [n for n, _ in table]
    codes = [c for _, c in table]
    if len(set(noms)) != len(noms) or len(set(codes)) != len(codes):
        raise ErreurSource(f"{chemin}: noms ou codes en double")
    return table


def dessiner(traces, jeu_glyphes):
    """The TrueType glyph of the paths: y turned up, curves made quadratic."""
    stylo = TTGlyphPen(jeu_glyphes)
    # SVG's y goes down from the top of the box; the font's goes up from the baseline.
    retourne = TransformPen(Cu2QuPen(stylo, max_err=1.0, reverse_direction=True), (1, 0, 0, -1, 0, ASCENDANTE))
    for d in traces:
        parse_path(d, retourne)
    return stylo.glyph()


def construire(glyphes, table=None):
    """The font of the glyphs, as bytes: with a table, every code point of it
    (the placeholder where no glyph is drawn); a drawn code must be in it."""
    dessines = dict(glyphes)
    codes = sorted(dessines)
    if table is not None:
        dans_table = {code for _, code in table}
        hors_table = [code for code in codes if code not in dans_table]
        if hors_table:
            raise ErreurSource("glyphes hors de la table : " + ", ".join(f"{c:04x}" for c in hors_table))
        codes = sorted(dans_table)
    noms = [".notdef", NOM_ATTENTE] + [f"uni{code:04X}" for code in sorted(dessines)]
    fb = FontBuilder(UNITES, isTTF=True)
    fb.setupGlyphOrder(noms)
    fb.setupCharacterMap({code: f"uni{code:04X}" if code in dessines else NOM_ATTENTE for code in codes})
    dessins = {".notdef": dessiner(ATTENTE, None), NOM_ATTENTE: dessiner(ATTENTE, None)}
    for code, traces in sorted(dessines.items()):
        dessins[f"uni{code:04X}"] = dessiner(traces, None)
    fb.setupGlyf(dessins)
    fb.setupHorizontalMetrics({nom: (UNITES, dessins[nom].xMin if hasattr(dessins[nom], "xMin") else 0)
                               for nom in noms})
    fb.setupHorizontalHeader(ascent=ASCENDANTE, descent=-(UNITES - ASCENDANTE), lineGap=0)
    fb.setupNameTable({
        "familyName": FAMILLE,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILLE} 1.000",
        "fullName": FAMILLE,
        "version": "Version 1.000",
        "psName": FAMILLE,
    })
    # fsSelection bit 7: the typographic metrics are the font's line metrics.
    fb.setupOS2(version=4, sTypoAscender=ASCENDANTE, sTypoDescender=-(UNITES - ASCENDANTE), sTypoLineGap=0,
                usWinAscent=ASCENDANTE, usWinDescent=UNITES - ASCENDANTE, achVendID="ORVA", fsSelection=0x40 | 0x80)
    fb.setupPost()
    fb.setupHead(unitsPerEm=UNITES, created=DATE_FIXE, modified=DATE_FIXE, fontRevision=1.0)
    fb.font["head"].checkSumAdjustment = 0
    from io import BytesIO
    flux = BytesIO()
    # recalcTimestamp off: the modification date stays the fixed one.
    fb.font.recalcTimestamp = False
    fb.font.save(flux)
    return flux.getvalue()


def main(arguments=None):
    p = argparse.ArgumentParser(description="Construit la police d'icônes depuis ses sources SVG.")
    p.add_argument("--table", help="table des codes (nom U+XXXX par ligne)")
    p.add_argument("--glyphes", required=True, help="dossier des sources SVG")
    p.add_argument("--sortie", required=True, help="fichier TrueType écrit")
    a = p.parse_args(arguments)
    try:
        table = lire_table(a.table) if a.table else None
        donnees = construire(lire_glyphes(a.glyphes), table)
    except ErreurSource as e:
        print(f"generer_police: {e}", file=sys.stderr)
        return 1
    temporaire = a.sortie + ".tmp"
    with open(temporaire, "wb") as f:
        f.write(donnees)
    os.replace(temporaire, a.sortie)
    return 0


if __name__ == "__main__":
    sys.exit(main())
