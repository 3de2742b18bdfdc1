#!/usr/bin/env python3
"""Builds the icon font "Orva-Font" (TrueType) from its glyph sources.

Each source is an SVG file of the glyphs folder named after its code in
hexadecimal (``f023.svg`` for U+F023), drawn in a 1000 x 1000 box (y down)
with ``path`` elements only. The font's dates, names and versions are fixed,
so that two builds of the same sources give the same bytes.

    generer_police.py --glyphes tools/police_icones/glyphes --sortie OrvaFont.ttf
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
ASCENDANTE = 850
# 2026-01-01 00:00:00 UTC, in seconds since 1904 (the font format's epoch).
DATE_FIXE = 3850329600
NOM_SOURCE = re.compile(r"^([0-9a-f]{4,6})\.svg$")
SVG = "{http://www.w3.org/2000/svg}"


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


def dessiner(traces, jeu_glyphes):
    """The TrueType glyph of the paths: y turned up, curves made quadratic."""
    stylo = TTGlyphPen(jeu_glyphes)
    # SVG's y goes down from the top of the box; the font's goes up from the baseline.
    retourne = TransformPen(Cu2QuPen(stylo, max_err=1.0, reverse_direction=True), (1, 0, 0, -1, 0, ASCENDANTE))
    for d in traces:
        parse_path(d, retourne)
    return stylo.glyph()


def construire(glyphes):
    """The font of the glyphs, as bytes."""
    noms = [".notdef"] + [f"uni{code:04X}" for code, _ in glyphes]
    fb = FontBuilder(UNITES, isTTF=True)
    fb.setupGlyphOrder(noms)
    fb.setupCharacterMap({code: f"uni{code:04X}" for code, _ in glyphes})
    dessins = {".notdef": TTGlyphPen(None).glyph()}
    for code, traces in glyphes:
        dessins[f"uni{code:04X}"] = dessiner(traces, None)
    fb.setupGlyf(dessins)
    fb.setupHorizontalMetrics({nom: (UNITES, 0) for nom in noms})
    fb.setupHorizontalHeader(ascent=ASCENDANTE, descent=-(UNITES - ASCENDANTE))
    fb.setupNameTable({
        "familyName": FAMILLE,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILLE} 1.000",
        "fullName": FAMILLE,
        "version": "Version 1.000",
        "psName": FAMILLE,
    })
    fb.setupOS2(sTypoAscender=ASCENDANTE, sTypoDescender=-(UNITES - ASCENDANTE), usWinAscent=ASCENDANTE,
                usWinDescent=UNITES - ASCENDANTE, achVendID="ORVA")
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
    p.add_argument("--glyphes", required=True, help="dossier des sources SVG")
    p.add_argument("--sortie", required=True, help="fichier TrueType écrit")
    a = p.parse_args(arguments)
    try:
        donnees = construire(lire_glyphes(a.glyphes))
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
