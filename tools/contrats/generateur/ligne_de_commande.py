"""The command line: reads a contract, writes its header and source, and the contracts read for the build tool."""

from __future__ import annotations

import argparse
import os
import sys

from .ecriture_cpp import chemin_genere
from .ecriture_entete import ecrire_entete
from .ecriture_source import ecrire_source
from .erreurs import ErreurContrat
from .lecture import Lecteur
from .modele import Contrat
from .verification import verifier


def generer(racine: str, fichier: str) -> tuple[Contrat, str, str]:
    """Reads a contract (path from the project root); answers it, the header and the source."""
    fichier = os.path.normpath(fichier).replace(os.sep, "/")
    contrat = Lecteur(racine, fichier, {}).lire()
    types = verifier(contrat)
    return contrat, ecrire_entete(contrat, types), ecrire_source(contrat, types)


def contrats_lus(contrat: Contrat) -> list[str]:
    """The contract and every contract it imports, directly or not."""
    vus: list[str] = []

    def parcourir(c: Contrat) -> None:
        if c.fichier in vus:
            return
        vus.append(c.fichier)
        for i in c.importations:
            parcourir(i)

    parcourir(contrat)
    return vus


def ecrire_si_change(chemin: str, texte: str) -> None:
    os.makedirs(os.path.dirname(chemin), exist_ok=True)
    try:
        with open(chemin, encoding="utf-8") as f:
            if f.read() == texte:
                os.utime(chemin)
                return
    except OSError:
        pass
    with open(chemin, "w", encoding="utf-8") as f:
        f.write(texte)


def principal(arguments: list[str]) -> int:
    analyseur = argparse.ArgumentParser(description="Generates C++ from a contract file.")
    analyseur.add_argument("--racine", required=True, help="the project's source root")
    analyseur.add_argument("--sortie", required=True, help="the root of the generated files")
    analyseur.add_argument("--depfile", help="writes the contracts read, for the build tool")
    analyseur.add_argument("contrat", help="the contract file")
    a = analyseur.parse_args(arguments)
    racine = os.path.abspath(a.racine)
    fichier = os.path.relpath(os.path.abspath(a.contrat), racine)
    try:
        contrat, entete, source = generer(racine, fichier)
    except ErreurContrat as e:
        print(f"erreur : {e}", file=sys.stderr)
        return 1
    base = os.path.join(a.sortie, chemin_genere(contrat.fichier))
    ecrire_si_change(base + ".h", entete)
    ecrire_si_change(base + ".cpp", source)
    if a.depfile:
        lus = " ".join(os.path.join(racine, c).replace(" ", "\\ ") for c in contrats_lus(contrat))
        ecrire_si_change(a.depfile, f"{base}.h {base}.cpp: {lus}\n")
    return 0
