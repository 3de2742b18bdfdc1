#!/usr/bin/env python3
"""Checks that every parameter of the C++ sources is named in lower camel case.

The rule of .clang-tidy (readability-identifier-naming, ParameterCase
camelBack) checked without compiling: `valeur`, `nomFichier`, `x` pass;
`AValeur` (the prefix of the older code), `Valeur` and `nom_fichier` do not.
The files are the tracked *.h and *.cpp of the clone, or every one outside
the build folders in a copy without .git. Prints `file:line: name` for each
parameter out of the rule and exits 1 when there is one.
  verifier_nommage.py [--racine DIR] [--jobs N]
"""

import argparse
import multiprocessing
import os
import re
import subprocess
import sys

import analyse_cpp

_CONFORME = re.compile(r"[a-z][a-zA-Z0-9]*\Z")


def conforme(nom):
    """True when the name is in lower camel case."""
    return bool(_CONFORME.match(nom))


def fichiers_cpp(racine):
    """The C++ files of the tree, relative to racine, sorted."""
    try:
        sortie = subprocess.run(["git", "-C", racine, "ls-files", "-z", "--", "*.h", "*.cpp"], check=True,
                                capture_output=True).stdout
        if subprocess.run(["git", "-C", racine, "rev-parse", "--show-prefix"], check=True,
                          capture_output=True, text=True).stdout.strip():
            raise subprocess.CalledProcessError(1, "git")  # racine lies inside another clone
        return sorted(f for f in sortie.decode("utf-8").split("\0") if f)
    except (subprocess.CalledProcessError, FileNotFoundError):
        pass
    res = []
    for dossier, sous, noms in os.walk(racine):
        sous[:] = [s for s in sous if not (s == "build" or s.startswith("build-") or s.startswith("."))]
        for nom in noms:
            if nom.endswith((".h", ".cpp")):
                res.append(os.path.relpath(os.path.join(dossier, nom), racine))
    return sorted(res)


def lire(chemin):
    with open(chemin, encoding="utf-8", newline="") as f:
        return f.read()


def fautes_source(source):
    """(line, name) of the parameters of one file's text out of the rule."""
    analyse = analyse_cpp.Analyse(source)
    indices = {p.indice for f in analyse.fonctions for p in f.parametres if not conforme(p.nom)}
    return [(analyse.ligne(k), analyse.textes[k]) for k in sorted(indices)]


def _fautes_fichier(args):
    racine, relatif = args
    return relatif, fautes_source(lire(os.path.join(racine, relatif)))


def fautes(racine, jobs=1):
    """`file:line: name` for every parameter of the tree out of the rule."""
    taches = [(racine, f) for f in fichiers_cpp(racine)]
    if jobs > 1 and len(taches) > 50:
        with multiprocessing.Pool(jobs) as pool:
            resultats = pool.map(_fautes_fichier, taches, chunksize=16)
    else:
        resultats = [_fautes_fichier(t) for t in taches]
    return [f"{relatif}:{ligne}: {nom}" for relatif, liste in resultats for ligne, nom in liste]


def main(argv=None):
    parseur = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parseur.add_argument("--racine", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parseur.add_argument("--jobs", type=int, default=2)
    args = parseur.parse_args(argv)
    liste = fautes(os.path.abspath(args.racine), args.jobs)
    for ligne in liste:
        print(ligne)
    if liste:
        print(f"{len(liste)} paramètre(s) hors de la règle : un nom en lowerCamel (valeur, nomFichier).",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
