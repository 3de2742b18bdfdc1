#!/usr/bin/env python3
"""Lists the glyphs and pictures that the program's sources ask for.

Glyphs: the ``C_icon_`` constants the sources name, and the code points of
the table they write as ``0xXXXX`` or ``\\uXXXX``. Pictures: the names given
to the picture loaders and the ``kImage...``/``kIcone...`` name constants.
The code table's own header and the tests are left out. Each list is
written only when it changes, so that a build that changes no name rebuilds
nothing.

    inventaire_sources.py --racine . --table ui/drawing/codes_orva_font.txt \\
        --glyphes glyphes_des_sources.txt --images images_des_sources.txt
"""

import argparse
import os
import re
import sys

import generer_police

CONSTANTE_GLYPHE = re.compile(r"\bC_icon_(\w+)")
CODE_ECRIT = re.compile(r"\b0[xX]([0-9A-Fa-f]{4})\b|\\u([0-9A-Fa-f]{4})")
CONSTANTE_IMAGE = re.compile(r"\bk(?:Image|Icone)\w*\[\]\s*=\s*u\"([^\"]+)\"")
CHARGEUR_IMAGE = re.compile(
    r"\b(?:ChargerPNGRessource|ChargerJPEGRessource|ChargerBitmapRessource|SetResourceName|ImageDuCache|"
    r"ImagePngDuCache|HTMLImageDuCache|LoadFromResourceName(?:NoDPI)?)\(\s*u\"([^\"]+)\"")
EXCLUS = {os.path.join("ui", "drawing", "bases", "codes_orva_font.h")}


def fichiers_sources(racine):
    """The C++ sources under the root, tests and build folders left out, sorted."""
    for dossier, sous_dossiers, fichiers in os.walk(racine):
        sous_dossiers[:] = sorted(d for d in sous_dossiers
                                  if d != "tests" and not d.startswith(".") and not d.startswith("build"))
        for nom in sorted(fichiers):
            if nom.endswith((".cpp", ".h")):
                chemin = os.path.join(dossier, nom)
                if os.path.relpath(chemin, racine) not in EXCLUS:
                    yield chemin


def inventaire(racine, table):
    """(glyphs as {code: name}, picture names) that the sources ask for."""
    par_nom = dict(table)
    par_code = {code: nom for nom, code in table}
    glyphes, images = {}, set()
    for chemin in fichiers_sources(racine):
        with open(chemin, encoding="utf-8", errors="replace") as f:
            texte = f.read()
        for m in CONSTANTE_GLYPHE.finditer(texte):
            if m.group(1) in par_nom:
                glyphes[par_nom[m.group(1)]] = m.group(1)
        for m in CODE_ECRIT.finditer(texte):
            code = int(m.group(1) or m.group(2), 16)
            if code in par_code:
                glyphes[code] = par_code[code]
        images.update(m.group(1) for m in CONSTANTE_IMAGE.finditer(texte))
        images.update(m.group(1) for m in CHARGEUR_IMAGE.finditer(texte))
    return glyphes, sorted(images)


def ecrire_si_change(chemin, lignes):
    texte = "".join(ligne + "\n" for ligne in lignes)
    try:
        with open(chemin, encoding="utf-8") as f:
            if f.read() == texte:
                return
    except OSError:
        pass
    with open(chemin, "w", encoding="utf-8") as f:
        f.write(texte)


def main(arguments=None):
    p = argparse.ArgumentParser(description="Liste les glyphes et images que les sources demandent.")
    p.add_argument("--racine", required=True)
    p.add_argument("--table", required=True)
    p.add_argument("--glyphes", required=True)
    p.add_argument("--images", required=True)
    a = p.parse_args(arguments)
    try:
        glyphes, images = inventaire(a.racine, generer_police.lire_table(a.table))
    except generer_police.ErreurSource as e:
        print(f"inventaire_sources: {e}", file=sys.stderr)
        return 1
    ecrire_si_change(a.glyphes, [f"{nom} U+{code:04X}" for code, nom in sorted(glyphes.items())])
    ecrire_si_change(a.images, images)
    return 0


if __name__ == "__main__":
    sys.exit(main())
