#!/usr/bin/env python3
"""Renames the parameters out of the lower camel case rule, in the whole tree.

`AValeur` and `AnNombre` (the prefixes of the older code) become `valeur` and
`nombre`, `Valeur` becomes `valeur`, `nom_fichier` becomes `nomFichier`; the
name changes in the declaration, the rest of the declaration (default
arguments, trailing return type), the body, and the comments above and
inside. A declaration and its definition get the same name: both are found
by their class and function name and the parameter's rank and old name.

The new name is refused when it would change what a name refers to: when it
is already seen as an identifier where the parameter is visible (its
declaration, its body, an initializer list, the body of its class for a
member: a field, a method, a type, a local, a global used in the body, a
word of the definition of a macro used there), or is a keyword or a macro of
Qt or the C library. The next of `valeurParam`,
`valeurParam2`, ... that is free is then taken, and the list of those is
printed. The run depends only on the tree: a second run changes nothing.
The changed files are given to clang-format (unless --sans-format).
  appliquer.py --racine DIR [--sans-format] [--jobs N]
"""

import argparse
import collections
import os
import re
import subprocess
import sys

import analyse_cpp
import verifier_nommage

RESERVES = analyse_cpp.MOTS_CLES | analyse_cpp.MACROS_RESERVEES | frozenset(["main"])
SUFFIXE_REPLI = "Param"


def _minuscule_en_tete(mot):
    """The leading capitals in lower case: Valeur -> valeur, URLConfig -> urlConfig, TLS -> tls."""
    k = 0
    while k < len(mot) and mot[k].isupper():
        k += 1
    if k == 0:
        return mot
    if k == len(mot):
        return mot.lower()
    if k > 1 and mot[k].islower():
        return mot[:k - 1].lower() + mot[k - 1:]
    return mot[:k].lower() + mot[k:]


def nom_camel(nom):
    """The lower camel case name for a parameter's name (itself when it already is)."""
    if verifier_nommage.conforme(nom):
        return nom
    s = nom
    if re.match(r"An[A-Z]", s):
        s = s[2:]
    elif re.match(r"A[A-Z]", s):
        s = s[1:]
    morceaux = [m for m in s.split("_") if m]
    if not morceaux:
        return None
    res = _minuscule_en_tete(morceaux[0]) + "".join(m[0].upper() + m[1:] for m in morceaux[1:])
    if not re.match(r"[a-z]", res):
        res = "p" + res
    if not verifier_nommage.conforme(res):
        res = re.sub(r"[^A-Za-z0-9]", "", res)
    return res


def candidats(base):
    yield base
    yield base + SUFFIXE_REPLI
    n = 2
    while True:
        yield f"{base}{SUFFIXE_REPLI}{n}"
        n += 1


def choisir(base, interdits):
    for c in candidats(base):
        if c not in interdits and c not in RESERVES:
            return c
    return None  # never reached


def _identifiants(analyse, debut, fin, textes=None):
    textes = analyse.textes if textes is None else textes
    genres = analyse.genres
    return {textes[k] for k in range(debut, min(fin, len(textes) - 1) + 1) if genres[k] == "id"}


def _nom_distinctif(nom):
    """A name that a comment can only mean as the parameter: not a plain word (`Texte`, `A`)."""
    return bool(re.match(r"An?[A-Z0-9]", nom)) or bool(re.search(r"[a-z0-9][A-Z_]|_", nom)) and len(nom) > 2


class Application:
    """The renamings of a tree, computed once every file is read."""

    def __init__(self, racine, fichiers=None):
        self.racine = racine
        self.fichiers = fichiers if fichiers is not None else verifier_nommage.fichiers_cpp(racine)
        self.analyses = {}
        for relatif in self.fichiers:
            self.analyses[relatif] = analyse_cpp.Analyse(verifier_nommage.lire(os.path.join(racine, relatif)))
        self.membres = collections.defaultdict(set)
        self.macros = collections.defaultdict(set)
        for a in self.analyses.values():
            for chaine, noms in a.membres.items():
                self.membres[chaine] |= noms
            for nom, mots in a.macros.items():
                self.macros[nom] |= mots
        self.replis = []  # (file, line, old, new, reason)
        self.renommes = 0
        self.nouveaux_textes = {}
        self._noms_groupes = self._nommer_groupes()
        for relatif in self.fichiers:
            texte = self._renommer_fichier(relatif)
            if texte is not None:
                self.nouveaux_textes[relatif] = texte

    def _avec_macros(self, ids):
        """The names plus the words of the macros of the tree among them, and of those they use."""
        res = set(ids)
        a_voir = [n for n in ids if n in self.macros]
        vues = set()
        while a_voir:
            nom = a_voir.pop()
            if nom in vues:
                continue
            vues.add(nom)
            for mot in self.macros[nom]:
                res.add(mot)
                if mot in self.macros:
                    a_voir.append(mot)
        return res

    def _interdits(self, analyse, f):
        ids = self._avec_macros(_identifiants(analyse, f.debut_instruction, f.fin))
        if f.classe:
            ids |= self.membres.get(f.classe, set())
        return ids

    def _nommer_groupes(self):
        """(key, rank, old name) -> new name, for the declarators' parameters."""
        interdits = collections.defaultdict(set)
        for relatif in self.fichiers:
            a = self.analyses[relatif]
            for f in a.fonctions:
                if f.genre != "declarateur":
                    continue
                hors = [p for p in f.parametres if not verifier_nommage.conforme(p.nom)]
                if not hors:
                    continue
                ids = self._interdits(a, f)
                for p in hors:
                    interdits[(f.cle, p.position, p.nom)] |= ids
        noms = {}
        pris = collections.defaultdict(set)  # key -> new names given to its parameters
        for groupe in sorted(interdits, key=lambda g: (g[0], g[1], g[2])):
            cle, _, ancien = groupe
            base = nom_camel(ancien)
            nouveau = choisir(base, interdits[groupe] | pris[cle])
            noms[groupe] = nouveau
            pris[cle].add(nouveau)
        return noms

    def _renommer_fichier(self, relatif):
        a = self.analyses[relatif]
        textes = list(a.textes)
        modifies = set()
        commentaires = {}  # (start, end) -> {old: new}
        for f in sorted(a.fonctions, key=lambda f: (f.ouvrante, f.fin)):
            renommages = {}
            for p in f.parametres:
                if verifier_nommage.conforme(p.nom) or p.indice in modifies or p.nom in renommages:
                    continue
                base = nom_camel(p.nom)
                locaux = self._avec_macros(_identifiants(a, f.debut_instruction, f.fin, textes)) | set(
                    renommages.values())
                if f.genre == "declarateur":
                    nouveau = self._noms_groupes[(f.cle, p.position, p.nom)]
                    if nouveau in locaux:
                        nouveau = choisir(base, locaux | self._interdits(a, f))
                else:
                    nouveau = choisir(base, locaux)
                if nouveau != base:
                    raison = "mot réservé" if base in RESERVES else "nom déjà vu dans sa portée"
                    self.replis.append((relatif, a.ligne(p.indice), p.nom, nouveau, raison))
                renommages[p.nom] = nouveau
                self.renommes += 1
            if not renommages:
                continue
            initialises = a.noms_initialises(f)
            for k in range(f.ouvrante, f.fin + 1):
                ancien = a.textes[k]
                if ancien not in renommages or a.genres[k] != "id" or k in modifies:
                    continue
                if k > 0 and a.textes[k - 1] in (".", "->", "::"):
                    continue
                if k in initialises:
                    continue
                textes[k] = renommages[ancien]
                modifies.add(k)
            for c in a.commentaires_de(f):
                table = commentaires.setdefault(c, {})
                for ancien, nouveau in renommages.items():
                    if _nom_distinctif(ancien):
                        table.setdefault(ancien, nouveau)
        if not modifies:
            return None
        # The new text: renamed tokens, then renamed words in the comments.
        remplacements = [(a.debuts[k], len(a.textes[k]), textes[k]) for k in modifies]
        for (debut, fin), table in commentaires.items():
            if not table:
                continue
            motif = re.compile(r"\b(" + "|".join(re.escape(n) for n in sorted(table, key=len, reverse=True)) + r")\b")
            ancien = a.source[debut:fin]
            nouveau = motif.sub(lambda m: table[m.group(1)], ancien)
            if nouveau != ancien:
                remplacements.append((debut, fin - debut, nouveau))
        morceaux = []
        position = 0
        for debut, longueur, texte in sorted(remplacements):
            morceaux.append(a.source[position:debut])
            morceaux.append(texte)
            position = debut + longueur
        morceaux.append(a.source[position:])
        return "".join(morceaux)


def main(argv=None):
    parseur = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parseur.add_argument("--racine", required=True)
    parseur.add_argument("--sans-format", action="store_true", help="leave the changed files unformatted")
    parseur.add_argument("--jobs", type=int, default=2, help="parallel clang-format processes")
    args = parseur.parse_args(argv)
    racine = os.path.abspath(args.racine)
    application = Application(racine)
    for relatif, texte in sorted(application.nouveaux_textes.items()):
        with open(os.path.join(racine, relatif), "w", encoding="utf-8", newline="") as f:
            f.write(texte)
    changes = sorted(application.nouveaux_textes)
    if changes and not args.sans_format:
        for debut in range(0, len(changes), 100):
            subprocess.run(["clang-format", "-i"] + changes[debut:debut + 100], cwd=racine, check=True)
    for relatif, ligne, ancien, nouveau, raison in application.replis:
        print(f"{relatif}:{ligne}: {ancien} -> {nouveau} ({raison})")
    print(f"{application.renommes} paramètre(s) renommé(s) dans {len(changes)} fichier(s), "
          f"{len(application.replis)} avec un autre nom que le leur.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
