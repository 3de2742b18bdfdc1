#!/usr/bin/env python3
"""Checks every include of the project's C++ sources against the layer table.

The table (cmake/Couches.cmake) lists the folders lowest first; a row may hold
several sibling folders separated by spaces. A source may include a file of
its own folder or of a folder on a lower row, never of a higher row nor of a
sibling. A folder's tests (anything under its tests/) may include their own
folder, what lies below it, their own tests/ and testing/, never another
folder's tests/. Qt Widgets headers are included only inside a screen
sub-folder or a widget folder, and a screen header only from one of those.

    verifier_couches.py --racine SRC [--widgets-qt DIR] [--ecrans NAME]
                        [--dossier-widgets DIR]... [--exception INCLUDE]...
                        -- ROW...

Build trees (any folder holding a CMakeCache.txt) and hidden folders are not
read. Prints one line per broken rule, "file:line: #include ...: reason", and
exits with 1 when there is one.
"""

import argparse
import os
import re
import sys

EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
DOSSIER_TESTS = "tests"


class Table:
    """The rows of the layer table: each folder's rank, the top-level folders."""

    def __init__(self, rangs):
        self.rang = {}
        for numero, rang in enumerate(rangs):
            for dossier in rang.split():
                dossier = dossier.strip("/")
                if dossier in self.rang:
                    raise ValueError(f"{dossier} appears twice in the layer table")
                self.rang[dossier] = numero
        self.hauts = {d.split("/")[0] for d in self.rang}

    def unite(self, dossier):
        """The table folder that holds `dossier` (the longest one), or None."""
        parties = dossier.split("/") if dossier else []
        for n in range(len(parties), 0, -1):
            candidat = "/".join(parties[:n])
            if candidat in self.rang:
                return candidat
        return None


class Place:
    """Where a file stands: its folder, its table folder, whether it is a test."""

    def __init__(self, table, chemin):
        self.chemin = chemin
        dossier = os.path.dirname(chemin)
        parties = dossier.split("/") if dossier else []
        self.test = DOSSIER_TESTS in parties
        # The folder whose tests these are (the part before tests/).
        self.proprietaire = "/".join(parties[:parties.index(DOSSIER_TESTS)]) if self.test else dossier
        self.unite = table.unite(self.proprietaire)
        self.parties = parties


def est_ecran(place, ecrans, dossiers_widgets):
    """A screen sub-folder (any folder named `ecrans` on the way) or a widget folder."""
    if ecrans in place.parties:
        return True
    return any(place.chemin.startswith(d.rstrip("/") + "/") for d in dossiers_widgets)


def resoudre(table, racine, source, texte, crochets):
    """The project path an include names, or None when it names an outside file."""
    premier = texte.split("/")[0]
    if "/" in texte and premier in table.hauts:
        return os.path.normpath(texte)
    if crochets:
        return None
    # A quoted include found beside the including file.
    voisin = os.path.normpath(os.path.join(os.path.dirname(source), texte))
    if os.path.exists(os.path.join(racine, voisin)):
        return voisin
    return None


def sources(racine):
    for dossier, sous_dossiers, fichiers in os.walk(racine):
        sous_dossiers[:] = sorted(
            d for d in sous_dossiers
            if not d.startswith(".") and not os.path.exists(os.path.join(dossier, d, "CMakeCache.txt")))
        for f in sorted(fichiers):
            if f.endswith(EXTENSIONS):
                yield os.path.relpath(os.path.join(dossier, f), racine).replace(os.sep, "/")


def verifier(racine, rangs, widgets_qt=(), ecrans="ecrans", dossiers_widgets=(), exceptions=()):
    """Every broken rule as "file:line: #include X: reason", in file order."""
    table = Table(rangs)
    widgets_qt = set(widgets_qt)
    exceptions = set(exceptions)
    fautes = []
    for chemin in sources(racine):
        source = Place(table, chemin)
        if source.unite is None:
            fautes.append(f"{chemin}: folder {source.proprietaire or '.'} is not in the layer table")
            continue
        with open(os.path.join(racine, chemin), encoding="utf-8", errors="replace") as f:
            for ligne, texte_ligne in enumerate(f, 1):
                m = INCLUDE.match(texte_ligne)
                if not m:
                    continue
                crochets, texte = m.group(1) == "<", m.group(2)
                lieu = f"{chemin}:{ligne}: #include {m.group(1)}{texte}{'>' if crochets else chr(34)}"
                raison = regle(table, racine, source, texte, crochets, widgets_qt, ecrans,
                               dossiers_widgets, exceptions)
                if raison:
                    fautes.append(f"{lieu}: {raison}")
    return fautes


def regle(table, racine, source, texte, crochets, widgets_qt, ecrans, dossiers_widgets, exceptions):
    """The rule that the include breaks, or None."""
    ecran_source = est_ecran(source, ecrans, dossiers_widgets)
    if crochets and (texte.startswith("QtWidgets/") or texte == "QtWidgets" or texte in widgets_qt):
        if not ecran_source:
            return (f"a Qt Widgets header outside the screens: widgets live in an '{ecrans}/' "
                    f"sub-folder or in {', '.join(dossiers_widgets) or 'a widget folder'}")
        return None
    chemin = resoudre(table, racine, source.chemin, texte, crochets)
    if chemin is None or chemin in exceptions:
        return None
    cible = Place(table, chemin)
    if cible.unite is None:
        return f"folder {cible.proprietaire} is not in the layer table"
    if est_ecran(cible, ecrans, dossiers_widgets) and not ecran_source:
        return f"a screen header included from {source.proprietaire}, which is not a screen folder"
    if cible.test:
        if not (source.test and source.proprietaire == cible.proprietaire):
            return (f"reaches into the tests of {cible.proprietaire}: helpers shared by several "
                    f"test folders live in testing/")
        return None
    if cible.unite == source.unite:
        return None
    haut, bas = table.rang[cible.unite], table.rang[source.unite]
    if haut < bas:
        return None
    if source.test and cible.unite == "testing":
        return None
    qui = f"the tests of {source.unite}" if source.test else source.unite
    if haut == bas:
        return f"{qui} may not include {cible.unite}: sibling folders on one row of the layer table"
    return f"{qui} may not include {cible.unite}: upward include (a higher row of the layer table)"


def entetes_widgets(dossier):
    if not dossier or not os.path.isdir(dossier):
        return set()
    return {f for f in os.listdir(dossier) if f.startswith("Q") and "." not in f}


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--racine", required=True)
    p.add_argument("--widgets-qt", help="the QtWidgets include folder: its header names are widget headers")
    p.add_argument("--ecrans", default="ecrans")
    p.add_argument("--dossier-widgets", action="append", default=[])
    p.add_argument("--exception", action="append", default=[])
    p.add_argument("rangs", nargs="+")
    a = p.parse_args(argv)
    fautes = verifier(a.racine, a.rangs, entetes_widgets(a.widgets_qt), a.ecrans,
                      a.dossier_widgets, a.exception)
    for f in fautes:
        print(f)
    if fautes:
        print(f"{len(fautes)} include(s) break the layer table (cmake/Couches.cmake)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
