#!/usr/bin/env python3
"""Contract generator: turns a contract file into C++.

A contract file declares, once, the types and the service interfaces that
need run-time type information. The build runs this generator on it (see
cmake/Contrats.cmake) and compiles what it writes: the C++ declarations, their
type descriptions, the interface descriptions, the proxy classes and the
receiving-side dispatchers. Nothing it writes is kept in the source tree.

The contract format
===================

A contract is plain UTF-8 text. Layout and line breaks are free; `#` starts a
comment that runs to the end of the line. Names are C++ identifiers, and
every declared name becomes a C++ name in namespace orvane.

    # The contracts of the test peer.
    unite EssaiContrats                       # the unit: interfaces are named EssaiContrats.IName
    importer "serialisation/x/autres.contrat" # the types of another contract (path from the project root)
    inclure "foundation/values/versions.h"    # a header that the generated header includes

    enumeration TCouleur (Rouge, Vert, Bleu)  # enum class TCouleur : uint8_t
    ensemble TCouleurs de TCouleur            # a set of an enumeration (or of Byte)
    tableau TEntiers de Integer               # a dynamic array (a std::vector)

    enregistrement TPoint                     # a record: fields in order
      X, Y: Integer
      Nom: string
    fin

    interface IServiceEssai : IAncetre {6F1D2C1E-8A59-4B8C-9E34-3B1A62F0C7D1}
      procedure Vider
      fonction Somme(A: Integer; B: Double): Double
      procedure Renommer(const Nom: string; out Ancien: string; var Compte: Integer)
      procedure Envoyer(const Valeurs: tableau de Integer)   # an open array
    fin

    externe enregistrement TypeVersion "serialisation/typeinfo/declarations_valeurs.h"
    externe interface IResultat "serialisation/metadata/resultat.h"

- `unite NAME` names the unit (once, before the declarations; default: the
  file name). Failures name an interface as unit.interface.
- `importer "path"` makes the declarations of another contract usable here;
  the generated header includes the other one's.
- `inclure "path"` adds an #include to the generated header.
- `externe KIND NAME "header"` uses a type declared and described by hand in
  C++ (KIND: enumeration, ensemble, tableau, enregistrement, interface).
- The parent of an interface is IInterface when none is given; a GUID is
  written in its registry form, braces included.
- A method is `procedure NAME(parameters)` or `fonction NAME(parameters):
  TYPE`; the parentheses of a method without parameters may be left out.
  Parameters are separated by `;`; `A, B: Integer` declares two.
- Before a parameter: nothing or `const` (the value goes to the callee),
  `var` (goes and comes back), `out` (comes back), `const reference` (goes,
  passed by address). `adresse` (the address flag alone) sends the value and
  the reply carries it back, but the value lies in the frame itself, so the
  callee's changes do not travel: prefer `var`.
  `const X: tableau de T` is an open array (const only: an in-out open array
  would come back in storage that the call frees).
- Base types: Boolean, ShortInt, Byte, SmallInt, Word, Integer, Cardinal,
  Int64, UInt64, Single, Double, Char, string, TGUID.
- In C++ an in-parameter is taken by value (numbers, enumerations, sets), by
  const reference (strings, records, arrays, GUIDs) or as a raw pointer
  (interfaces); var, out and adresse parameters by reference; an interface
  result or out-parameter is an IPtr. An open array is a std::span. Sets and
  dynamic arrays are types of their own (deriving from Ensemble<E> and
  std::vector<T>), so that two contracts never describe one C++ type twice.
- A type may not contain itself (a record holding an array of itself); a
  name may not end with `_` (the generated code's own names do).

Using a contract: `ov_contrats(target FICHIERS x.contrat)` in CMake, then
`#include "<folder>/x_contrat.h"`. The interface I then has its description
(InfosInterfaceDe<I>(), and Creer<TInfoServiceInvocableAuto>(...) for its
service description), a proxy that a TConcentrateurDInterface hands out for
I's GUID, and a dispatcher reached by DistribuerAppel.

Command line: generateur_contrats.py --racine SRC --sortie DIR [--depfile F] file.contrat
writes DIR/<path of the contract from SRC without .contrat>_contrat.h and .cpp.
"""

from __future__ import annotations

import argparse
import dataclasses
import os
import re
import sys
from typing import Optional


class ErreurContrat(Exception):
    """A mistake in a contract, with the place where it was found."""

    def __init__(self, fichier: str, ligne: int, message: str):
        super().__init__(f"{fichier}:{ligne}: {message}")
        self.fichier = fichier
        self.ligne = ligne
        self.texte = message


# --- Reading -------------------------------------------------------------------

_MOTIF_JETON = re.compile(
    r"""
    (?P<blanc>[ \t\r]+)
  | (?P<ligne>\n)
  | (?P<commentaire>\#[^\n]*)
  | (?P<guid>\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})
  | (?P<chaine>"[^"\n]*")
  | (?P<nom>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<signe>[():;,])
    """,
    re.VERBOSE,
)


@dataclasses.dataclass
class Jeton:
    genre: str  # nom, chaine, guid, signe, fin
    texte: str
    ligne: int


def decouper(texte: str, fichier: str) -> list[Jeton]:
    jetons = []
    ligne = 1
    position = 0
    while position < len(texte):
        m = _MOTIF_JETON.match(texte, position)
        if not m:
            extrait = texte[position:position + 20].split("\n")[0]
            raise ErreurContrat(fichier, ligne, f"texte inattendu : {extrait!r}")
        genre = m.lastgroup
        if genre == "ligne":
            ligne += 1
        elif genre == "chaine":
            jetons.append(Jeton("chaine", m.group()[1:-1], ligne))
        elif genre in ("guid", "nom", "signe"):
            jetons.append(Jeton(genre, m.group(), ligne))
        position = m.end()
    jetons.append(Jeton("fin", "", ligne))
    return jetons


# --- The model -----------------------------------------------------------------

# Parameter flags, as the interface descriptions carry them.
DRAPEAU_VAR = 1
DRAPEAU_CONST = 2
DRAPEAU_TABLEAU_OUVERT = 4
DRAPEAU_ADRESSE = 8
DRAPEAU_REFERENCE = 16
DRAPEAU_OUT = 32


@dataclasses.dataclass
class Type:
    nom: str
    genre: str  # base, enumeration, ensemble, tableau, enregistrement, interface
    ligne: int = 0
    cpp: str = ""  # the C++ type
    par_valeur: bool = False  # an in-parameter of this type is taken by value
    externe: bool = False
    entete: str = ""  # externe: the header that declares it
    origine: str = ""  # the contract that declares it
    # enumeration
    valeurs: list[str] = dataclasses.field(default_factory=list)
    # ensemble, tableau
    element: str = ""
    # enregistrement
    champs: list[tuple[str, str]] = dataclasses.field(default_factory=list)
    lignes_champs: list[int] = dataclasses.field(default_factory=list)
    # interface
    parent: str = ""
    guid: str = ""
    methodes: list["Methode"] = dataclasses.field(default_factory=list)


@dataclasses.dataclass
class Parametre:
    nom: str
    type: str
    drapeaux: int
    tableau_ouvert: bool


@dataclasses.dataclass
class Methode:
    nom: str
    parametres: list[Parametre]
    resultat: Optional[str]
    ligne: int


# name -> (C++ type, taken by value)
TYPES_DE_BASE = {
    "Boolean": ("bool", True),
    "ShortInt": ("int8_t", True),
    "Byte": ("uint8_t", True),
    "SmallInt": ("int16_t", True),
    "Word": ("uint16_t", True),
    "Integer": ("int32_t", True),
    "Cardinal": ("uint32_t", True),
    "Int64": ("int64_t", True),
    "UInt64": ("uint64_t", True),
    "Single": ("float", True),
    "Double": ("double", True),
    "Char": ("QChar", True),
    "string": ("QString", False),
    "TGUID": ("TGUID", False),
    "IInterface": ("IInterface", False),
}

MOTS_CLES = {
    "unite", "importer", "inclure", "enumeration", "ensemble", "tableau", "enregistrement", "interface",
    "externe", "fin", "de", "procedure", "fonction", "const", "var", "out", "adresse", "reference",
}

MOTS_CPP = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
}


@dataclasses.dataclass
class Contrat:
    fichier: str  # path from the project root
    unite: str
    inclusions: list[str]
    importations: list["Contrat"]
    declarations: list[Type]  # in the order of the file
    verifie: bool = False

    def types_visibles(self) -> dict[str, Type]:
        """Every type usable here: the base types, the imported ones, then this contract's."""
        types = {nom: Type(nom, "interface" if nom == "IInterface" else "base", cpp=cpp, par_valeur=v,
                           externe=True)
                 for nom, (cpp, v) in TYPES_DE_BASE.items()}
        for importe in self.importations:
            types.update(importe.types_visibles())
        for t in self.declarations:
            types[t.nom] = t
        return types


class Lecteur:
    """Reads one contract file into a Contrat."""

    def __init__(self, racine: str, fichier: str, deja_lus: dict[str, Contrat], en_cours: tuple[str, ...] = ()):
        self.racine = racine
        self.fichier = fichier
        self.deja_lus = deja_lus
        self.en_cours = en_cours + (fichier,)
        chemin = os.path.join(racine, fichier)
        try:
            with open(chemin, encoding="utf-8") as f:
                texte = f.read()
        except OSError as e:
            raise ErreurContrat(fichier, 0, f"lecture impossible : {e.strerror}") from e
        self.jetons = decouper(texte, fichier)
        self.position = 0

    # Tokens

    def courant(self) -> Jeton:
        return self.jetons[self.position]

    def avancer(self) -> Jeton:
        j = self.jetons[self.position]
        if j.genre != "fin":
            self.position += 1
        return j

    def erreur(self, message: str, jeton: Optional[Jeton] = None) -> ErreurContrat:
        return ErreurContrat(self.fichier, (jeton or self.courant()).ligne, message)

    def est(self, texte: str) -> bool:
        j = self.courant()
        return j.genre in ("nom", "signe") and j.texte == texte

    def attendre(self, texte: str) -> Jeton:
        if not self.est(texte):
            raise self.erreur(f"« {texte} » attendu, trouvé {self.decrire(self.courant())}")
        return self.avancer()

    def nom(self, quoi: str) -> Jeton:
        j = self.courant()
        if j.genre != "nom" or j.texte in MOTS_CLES:
            raise self.erreur(f"{quoi} attendu, trouvé {self.decrire(j)}")
        if j.texte in MOTS_CPP:
            raise self.erreur(f"« {j.texte} » est un mot réservé du C++")
        if j.texte.endswith("_"):
            raise self.erreur(f"« {j.texte} » : un nom ne finit pas par « _ » (réservé au code généré)")
        return self.avancer()

    def chaine(self, quoi: str) -> Jeton:
        if self.courant().genre != "chaine":
            raise self.erreur(f"{quoi} attendu entre guillemets, trouvé {self.decrire(self.courant())}")
        return self.avancer()

    @staticmethod
    def decrire(j: Jeton) -> str:
        if j.genre == "fin":
            return "la fin du fichier"
        if j.genre == "chaine":
            return f'"{j.texte}"'
        return f"« {j.texte} »"

    # Declarations

    def lire(self) -> Contrat:
        unite = os.path.splitext(os.path.basename(self.fichier))[0]
        inclusions: list[str] = []
        importations: list[Contrat] = []
        declarations: list[Type] = []
        vu_declaration = False
        while self.courant().genre != "fin":
            j = self.courant()
            if self.est("unite"):
                if vu_declaration:
                    raise self.erreur("« unite » se place avant les déclarations")
                self.avancer()
                unite = self.nom("nom d'unité").texte
            elif self.est("inclure"):
                self.avancer()
                inclusions.append(self.chaine("en-tête").texte)
            elif self.est("importer"):
                self.avancer()
                importations.append(self.importer(self.chaine("contrat")))
            elif self.est("externe"):
                self.avancer()
                declarations.append(self.externe())
                vu_declaration = True
            elif self.est("enumeration"):
                declarations.append(self.enumeration())
                vu_declaration = True
            elif self.est("ensemble") or self.est("tableau"):
                genre = self.avancer().texte
                t = Type(self.nom(f"nom de {genre}").texte, genre, ligne=j.ligne)
                self.attendre("de")
                t.element = self.nom("type des éléments").texte
                declarations.append(t)
                vu_declaration = True
            elif self.est("enregistrement"):
                declarations.append(self.enregistrement())
                vu_declaration = True
            elif self.est("interface"):
                declarations.append(self.interface())
                vu_declaration = True
            else:
                raise self.erreur(f"déclaration attendue, trouvé {self.decrire(j)}")
        for t in declarations:
            t.origine = self.fichier
        return Contrat(self.fichier, unite, inclusions, importations, declarations)

    def importer(self, jeton: Jeton) -> Contrat:
        chemin = os.path.normpath(jeton.texte).replace(os.sep, "/")
        if chemin in self.en_cours:
            raise self.erreur(f"importation circulaire de {chemin}", jeton)
        if chemin not in self.deja_lus:
            self.deja_lus[chemin] = Lecteur(self.racine, chemin, self.deja_lus, self.en_cours).lire()
        return self.deja_lus[chemin]

    def externe(self) -> Type:
        j = self.courant()
        genres = ("enumeration", "ensemble", "tableau", "enregistrement", "interface")
        if j.genre != "nom" or j.texte not in genres:
            raise self.erreur(f"genre de type attendu ({', '.join(genres)}), trouvé {self.decrire(j)}")
        self.avancer()
        t = Type(self.nom("nom de type").texte, j.texte, ligne=j.ligne, externe=True)
        t.entete = self.chaine("en-tête qui le déclare").texte
        return t

    def enumeration(self) -> Type:
        j = self.attendre("enumeration")
        t = Type(self.nom("nom d'énumération").texte, "enumeration", ligne=j.ligne)
        self.attendre("(")
        t.valeurs.append(self.nom("nom de valeur").texte)
        while self.est(","):
            self.avancer()
            t.valeurs.append(self.nom("nom de valeur").texte)
        self.attendre(")")
        return t

    def enregistrement(self) -> Type:
        j = self.attendre("enregistrement")
        t = Type(self.nom("nom d'enregistrement").texte, "enregistrement", ligne=j.ligne)
        while not self.est("fin"):
            noms = [self.nom("nom de champ")]
            while self.est(","):
                self.avancer()
                noms.append(self.nom("nom de champ"))
            self.attendre(":")
            type_champ = self.nom("type du champ").texte
            for n in noms:
                t.champs.append((n.texte, type_champ))
                t.lignes_champs.append(n.ligne)
            if self.est(";"):
                self.avancer()
        self.avancer()
        return t

    def interface(self) -> Type:
        j = self.attendre("interface")
        t = Type(self.nom("nom d'interface").texte, "interface", ligne=j.ligne, parent="IInterface")
        if self.est(":"):
            self.avancer()
            t.parent = self.nom("interface parente").texte
        if self.courant().genre != "guid":
            raise self.erreur(f"GUID attendu ({{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}}), trouvé "
                              f"{self.decrire(self.courant())}")
        t.guid = self.avancer().texte.upper()
        while not self.est("fin"):
            t.methodes.append(self.methode())
        self.avancer()
        return t

    def methode(self) -> Methode:
        j = self.courant()
        if not (self.est("procedure") or self.est("fonction")):
            raise self.erreur(f"« procedure », « fonction » ou « fin » attendu, trouvé {self.decrire(j)}")
        fonction = self.avancer().texte == "fonction"
        nom = self.nom("nom de méthode").texte
        parametres: list[Parametre] = []
        if self.est("("):
            self.avancer()
            if not self.est(")"):
                parametres.extend(self.parametres())
                while self.est(";"):
                    self.avancer()
                    parametres.extend(self.parametres())
            self.attendre(")")
        resultat = None
        if fonction:
            self.attendre(":")
            resultat = self.nom("type du résultat").texte
        elif self.est(":"):
            raise self.erreur("une procédure n'a pas de résultat : déclarez-la « fonction »")
        return Methode(nom, parametres, resultat, j.ligne)

    def parametres(self) -> list[Parametre]:
        debut = self.courant()
        modificateurs = []
        while any(self.est(m) for m in ("const", "var", "out", "adresse", "reference")):
            modificateurs.append(self.avancer().texte)
        drapeaux = 0
        for m in modificateurs:
            drapeaux |= {"const": DRAPEAU_CONST, "var": DRAPEAU_VAR, "out": DRAPEAU_OUT,
                         "adresse": DRAPEAU_ADRESSE, "reference": DRAPEAU_REFERENCE}[m]
        permis = ([], ["const"], ["var"], ["out"], ["adresse"], ["const", "reference"])
        if modificateurs not in permis:
            raise self.erreur(f"modificateurs « {' '.join(modificateurs)} » non permis (permis : const, var, out, "
                              f"const reference, adresse)", debut)
        noms = [self.nom("nom de paramètre")]
        while self.est(","):
            self.avancer()
            noms.append(self.nom("nom de paramètre"))
        self.attendre(":")
        ouvert = False
        if self.est("tableau"):
            self.avancer()
            self.attendre("de")
            ouvert = True
            drapeaux |= DRAPEAU_TABLEAU_OUVERT
            if modificateurs != ["const"]:
                raise self.erreur("un tableau ouvert se passe « const »", debut)
        type_parametre = self.nom("type du paramètre").texte
        return [Parametre(n.texte, type_parametre, drapeaux, ouvert) for n in noms]


# --- Checking ------------------------------------------------------------------


def verifier(contrat: Contrat) -> dict[str, Type]:
    """Resolves the names of the contract and checks it; answers the visible types."""
    f = contrat.fichier
    for importe in contrat.importations:
        if not importe.verifie:
            verifier(importe)
    types = Contrat(f, "", [], contrat.importations, []).types_visibles()
    for t in contrat.declarations:
        if t.nom in types and types[t.nom].origine == f:
            raise ErreurContrat(f, t.ligne, f"{t.nom} est déjà déclaré")
        if t.nom in types:
            raise ErreurContrat(f, t.ligne, f"{t.nom} est déjà déclaré ailleurs")
        if t.nom == "Result":
            raise ErreurContrat(f, t.ligne, "« Result » est réservé")
        types[t.nom] = t

    def resoudre(nom: str, ligne: int, quoi: str) -> Type:
        if nom not in types:
            raise ErreurContrat(f, ligne, f"type inconnu : {nom} ({quoi})")
        return types[nom]

    for t in contrat.declarations:
        if t.genre == "enumeration":
            if len(t.valeurs) != len(set(t.valeurs)):
                raise ErreurContrat(f, t.ligne, f"{t.nom} nomme deux fois la même valeur")
            if len(t.valeurs) > 65536:
                raise ErreurContrat(f, t.ligne, f"{t.nom} a trop de valeurs")
        elif t.genre == "ensemble" and not t.externe:
            e = resoudre(t.element, t.ligne, f"éléments de {t.nom}")
            if not (e.genre == "enumeration" and (e.externe or len(e.valeurs) <= 256)) and e.nom != "Byte":
                raise ErreurContrat(f, t.ligne, f"un ensemble porte sur une énumération d'au plus 256 valeurs "
                                                f"ou sur Byte, pas sur {e.nom}")
        elif t.genre == "tableau" and not t.externe:
            e = resoudre(t.element, t.ligne, f"éléments de {t.nom}")
            if e.genre == "interface" or e.nom == "Boolean":
                raise ErreurContrat(f, t.ligne, f"un tableau dynamique de {e.nom} n'est pas pris en charge")
        elif t.genre == "enregistrement":
            vus = set()
            for (nom, type_champ), ligne in zip(t.champs, t.lignes_champs):
                if nom in vus:
                    raise ErreurContrat(f, ligne, f"{t.nom} a deux champs {nom}")
                vus.add(nom)
                resoudre(type_champ, ligne, f"champ {t.nom}.{nom}")
            if not t.externe and not t.champs:
                raise ErreurContrat(f, t.ligne, f"l'enregistrement {t.nom} n'a pas de champ")
        elif t.genre == "interface" and not t.externe:
            p = resoudre(t.parent, t.ligne, f"parent de {t.nom}")
            if p.genre != "interface":
                raise ErreurContrat(f, t.ligne, f"le parent de {t.nom} doit être une interface, pas {p.nom}")
            # The methods of the ancestors, for names and slot numbers.
            noms = {m.nom.lower(): m for m in methodes_ancetres(t, types)}
            for m in t.methodes:
                if m.nom.lower() in noms:
                    raise ErreurContrat(f, m.ligne, f"{t.nom} a déjà une méthode {m.nom}")
                noms[m.nom.lower()] = m
                vus = set()
                for p in m.parametres:
                    if p.nom in vus:
                        raise ErreurContrat(f, m.ligne, f"{m.nom} a deux paramètres {p.nom}")
                    if p.nom == "Result":
                        raise ErreurContrat(f, m.ligne, "« Result » est le nom réservé du résultat")
                    vus.add(p.nom)
                    type_parametre = resoudre(p.type, m.ligne, f"paramètre {p.nom} de {m.nom}")
                    if p.tableau_ouvert and type_parametre.nom == "Boolean":
                        raise ErreurContrat(f, m.ligne, "un tableau ouvert de Boolean n'est pas pris en charge")
                if m.resultat:
                    resoudre(m.resultat, m.ligne, f"résultat de {m.nom}")
    for t in contrat.declarations:
        contenus(t, types, [])
    for t in contrat.declarations:
        t.cpp = t.nom
        t.par_valeur = t.genre in ("enumeration", "ensemble")
    contrat.verifie = True
    return types


def methodes_ancetres(t: Type, types: dict[str, Type]) -> list[Methode]:
    """The methods of t's ancestors, root first (IInterface's three excluded)."""
    chaine = []
    p = types.get(t.parent)
    vus = {t.nom}
    while p is not None and p.nom != "IInterface":
        if p.nom in vus:
            raise ErreurContrat(t.origine, t.ligne, f"{t.nom} hérite de lui-même")
        vus.add(p.nom)
        if p.externe:
            raise ErreurContrat(t.origine, t.ligne, f"{t.nom} hérite de {p.nom}, déclaré hors contrat : ses "
                                                    f"méthodes sont inconnues")
        chaine.append(p)
        p = types.get(p.parent)
    methodes = []
    for a in reversed(chaine):
        methodes.extend(a.methodes)
    return methodes


def contenus(t: Type, types: dict[str, Type], chemin: list[str]) -> None:
    """Refuses a type that contains itself, through fields and elements."""
    if t.nom in chemin:
        boucle = " → ".join(chemin[chemin.index(t.nom):] + [t.nom])
        premier = types[chemin[0]]
        raise ErreurContrat(premier.origine, premier.ligne, f"le type {t.nom} se contient lui-même ({boucle})")
    suivants = []
    if t.genre in ("tableau", "ensemble") and t.element:
        suivants = [t.element]
    elif t.genre == "enregistrement":
        suivants = [c for _, c in t.champs]
    for s in suivants:
        if s in types:
            contenus(types[s], types, chemin + [t.nom])


# --- Writing C++ ---------------------------------------------------------------


def cpp_type(nom: str, types: dict[str, Type]) -> str:
    t = types[nom]
    if t.genre == "interface":
        return f"IPtr<{t.cpp}>"
    return t.cpp


def cpp_parametre(p: Parametre, types: dict[str, Type]) -> str:
    """The C++ declaration of a parameter."""
    t = types[p.type]
    if p.tableau_ouvert:
        element = cpp_type(p.type, types)
        return f"std::span<const {element}> {p.nom}" if p.drapeaux & DRAPEAU_CONST else \
            f"std::span<{element}> {p.nom}"
    entrant_seul = p.drapeaux in (0, DRAPEAU_CONST, DRAPEAU_CONST | DRAPEAU_REFERENCE)
    if entrant_seul:
        if t.genre == "interface":
            return f"{t.cpp}* {p.nom}"
        if t.par_valeur and not p.drapeaux & DRAPEAU_REFERENCE:
            return f"{t.cpp} {p.nom}"
        return f"const {cpp_type(p.type, types)}& {p.nom}"
    return f"{cpp_type(p.type, types)}& {p.nom}"


def cpp_signature(m: Methode, types: dict[str, Type]) -> str:
    resultat = cpp_type(m.resultat, types) if m.resultat else "void"
    parametres = ", ".join(cpp_parametre(p, types) for p in m.parametres)
    return f"{resultat} {m.nom}({parametres})"


def chemin_genere(fichier_contrat: str) -> str:
    """The path of the generated files from the output root, without extension."""
    base = fichier_contrat[:-len(".contrat")] if fichier_contrat.endswith(".contrat") else fichier_contrat
    return base + "_contrat"


def ordre_de_declaration(contrat: Contrat, types: dict[str, Type]) -> list[Type]:
    """Records, sets and arrays after the types they hold (C++ needs them complete)."""
    locaux = {t.nom: t for t in contrat.declarations if t.genre in ("enregistrement", "ensemble", "tableau")
              and not t.externe}
    ordre: list[Type] = []
    places: set[str] = set()

    def placer(t: Type) -> None:
        if t.nom in places:
            return
        places.add(t.nom)
        dependances = [t.element] if t.genre != "enregistrement" else [c for _, c in t.champs]
        for d in dependances:
            if d in locaux:
                placer(locaux[d])
        ordre.append(t)

    for t in contrat.declarations:
        if t.nom in locaux:
            placer(t)
    return ordre


def ordre_interfaces(contrat: Contrat) -> list[Type]:
    """This contract's interfaces, each after its parent."""
    locales = {t.nom: t for t in contrat.declarations if t.genre == "interface" and not t.externe}
    ordre: list[Type] = []

    def placer(t: Type) -> None:
        if t in ordre:
            return
        if t.parent in locales:
            placer(locales[t.parent])
        ordre.append(t)

    for t in locales.values():
        placer(t)
    return ordre


def chaine_cpp(texte: str) -> str:
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"') + '"'


def ecrire_entete(contrat: Contrat, types: dict[str, Type]) -> str:
    o: list[str] = []
    o.append(f"// Generated from {contrat.fichier} by tools/contrats/generateur_contrats.py: do not edit.")
    o.append("#pragma once")
    o.append("")
    entetes = ["foundation/base/interface.h", "foundation/base/guid.h", "serialisation/typeinfo/infos_type.h",
               "serialisation/typeinfo/infos_interface.h", "serialisation/services_invocables/interface_generee.h"]
    if any(t.genre == "ensemble" for t in contrat.declarations):
        entetes.append("serialisation/typeinfo/ensemble.h")
    if any(t.nom == "TGUID" for t in types_utilises(contrat, types)):
        entetes.append("serialisation/typeinfo/declarations_valeurs.h")
    entetes += [chemin_genere(i.fichier) + ".h" for i in contrat.importations]
    entetes += [t.entete for t in contrat.declarations if t.externe]
    entetes += contrat.inclusions
    vus = set()
    for e in entetes:
        if e not in vus:
            vus.add(e)
            o.append(f'#include "{e}"')
    o.append("")
    o.append("#include <QChar>")
    o.append("#include <QString>")
    o.append("")
    o.append("#include <cstdint>")
    o.append("#include <span>")
    o.append("#include <vector>")
    o.append("")

    locaux = [t for t in contrat.declarations if not t.externe]
    interfaces = ordre_interfaces(contrat)
    # 1. Forward declarations, so that declarations may refer to each other.
    o.append("namespace orvane {")
    o.append("")
    for t in locaux:
        if t.genre == "enumeration":
            o.append(f"enum class {t.nom} : {type_sous_jacent(t)};")
        elif t.genre == "interface":
            o.append(f"class {t.nom};")
        else:
            o.append(f"struct {t.nom};")
    o.append("")
    # 2. Enumerations.
    for t in locaux:
        if t.genre == "enumeration":
            o.append(f"enum class {t.nom} : {type_sous_jacent(t)} {{ {', '.join(t.valeurs)} }};")
    o.append("")
    o.append("}  // namespace orvane")
    o.append("")
    for t in locaux:
        if t.genre == "enumeration":
            noms = ", ".join(chaine_cpp(v) for v in t.valeurs)
            o.append(f"OV_DECRIRE_ENUMERATION(orvane::{t.nom}, {chaine_cpp(t.nom)}, {noms})")
    o.append("")
    # 3. Interfaces and the declaration of their descriptions.
    o.append("namespace orvane {")
    for t in interfaces:
        o.append("")
        parent = types[t.parent].cpp
        o.append(f"class {t.nom} : public virtual {parent} {{")
        o.append(" public:")
        o.append(f'  OV_INTERFACE({t.nom}, {parent}, "{t.guid}")')
        for m in t.methodes:
            o.append(f"  virtual {cpp_signature(m, types)} = 0;")
        o.append("")
        o.append(" protected:")
        o.append(f"  ~{t.nom}() = default;")
        o.append("};")
    o.append("")
    o.append("}  // namespace orvane")
    o.append("")
    for t in interfaces:
        o.append(f"OV_DECLARER_INFOS_INTERFACE(orvane::{t.nom}, {chaine_cpp(t.nom)})")
    o.append("")
    # 4. Records, sets and arrays, each after what it holds.
    for t in ordre_de_declaration(contrat, types):
        o.append("namespace orvane {")
        if t.genre == "enregistrement":
            o.append(f"struct {t.nom} {{")
            for nom, type_champ in t.champs:
                o.append(f"  {cpp_type(type_champ, types)} {nom}{{}};")
            o.append("};")
        elif t.genre == "ensemble":
            base = f"Ensemble<{types[t.element].cpp}>"
            o.append(f"struct {t.nom} : {base} {{")
            o.append(f"  using {base}::Ensemble;")
            o.append("};")
        else:
            base = f"std::vector<{cpp_type(t.element, types)}>"
            o.append(f"struct {t.nom} : {base} {{")
            o.append(f"  using {base}::vector;")
            o.append("};")
        o.append("}  // namespace orvane")
        if t.genre == "enregistrement":
            champs = ", ".join(f"OV_CHAMP(orvane::{t.nom}, {nom})" for nom, _ in t.champs)
            o.append(f"OV_DECRIRE_ENREGISTREMENT(orvane::{t.nom}, {chaine_cpp(t.nom)}, {champs})")
        elif t.genre == "ensemble":
            o.append(f"OV_DECRIRE_ENSEMBLE({chaine_cpp(t.nom)}, orvane::{t.nom})")
        else:
            o.append(f"OV_DECRIRE_TABLEAU_DYNAMIQUE({chaine_cpp(t.nom)}, orvane::{t.nom})")
        o.append("")
    # 5. The interface descriptions: their methods and parameters.
    for t in interfaces:
        o.extend(ecrire_description_interface(contrat, t, types))
    # 6. The generated proxies and dispatchers, entered by GUID at start-up by
    # every program that includes this header.
    if interfaces:
        o.append("namespace orvane::contrats {")
        o.append("")
        for t in interfaces:
            o.append(f"bool EnregistrerInterfaceGeneree_{t.nom}();")
            o.append(f"inline const bool InterfaceGenereeEnregistree_{t.nom} = EnregistrerInterfaceGeneree_{t.nom}();")
        o.append("")
        o.append("}  // namespace orvane::contrats")
        o.append("")
    return "\n".join(o)


def types_utilises(contrat: Contrat, types: dict[str, Type]) -> list[Type]:
    noms = set()
    for t in contrat.declarations:
        if t.element:
            noms.add(t.element)
        noms.update(c for _, c in t.champs)
        for m in t.methodes:
            noms.update(p.type for p in m.parametres)
            if m.resultat:
                noms.add(m.resultat)
    return [types[n] for n in sorted(noms) if n in types]


def type_sous_jacent(t: Type) -> str:
    return "uint8_t" if len(t.valeurs) <= 256 else "uint16_t"


def ecrire_description_interface(contrat: Contrat, t: Type, types: dict[str, Type]) -> list[str]:
    """The description of an interface: its unit, GUID, parent, methods and parameters."""
    q = f"orvane::{t.nom}"
    o = [f"inline const ::orvane::TInfosInterface* orvane::TDescriptionInterface<{q}>::Infos() {{"]
    for i, m in enumerate(t.methodes):
        if not m.parametres:
            continue
        o.append(f"  static constexpr ::orvane::TInfosParametreMethode P{i}[] = {{")
        for p in m.parametres:
            o.append(f"      {{{chaine_cpp(p.nom)}, {p.drapeaux}, "
                     f"::orvane::InfosTypeDe<{qualifier(cpp_type(p.type, types))}>()}},")
        o.append("  };")
    if t.methodes:
        o.append("  static constexpr ::orvane::TInfosMethode Methodes[] = {")
        for i, m in enumerate(t.methodes):
            resultat = f"::orvane::InfosTypeDe<{qualifier(cpp_type(m.resultat, types))}>()" if m.resultat else \
                "nullptr"
            parametres = f"P{i}" if m.parametres else "{}"
            o.append(f"      {{{chaine_cpp(m.nom)}, {resultat}, {parametres}}},")
        o.append("  };")
    methodes = "Methodes" if t.methodes else "{}"
    o.append(f"  static constexpr ::orvane::TInfosInterface infos{{.nom = Nom, .unite = {chaine_cpp(contrat.unite)}, "
             f".guid = {q}::IID,")
    o.append(f"      .parent = &::orvane::TDescriptionInterface<{qualifier(types[t.parent].cpp)}>::Infos, "
             f".avecInfosMethodes = true, .methodes = {methodes},")
    o.append(f"      .lireReference = &::orvane::OperationsReferenceInterface<{q}>::Lire,")
    o.append(f"      .ecrireReference = &::orvane::OperationsReferenceInterface<{q}>::Ecrire}};")
    o.append("  return &infos;")
    o.append("}")
    o.append("")
    return o


def qualifier(cpp: str) -> str:
    """A C++ type usable outside namespace orvane."""
    simples = {"bool", "int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t", "uint32_t", "int64_t", "uint64_t",
               "float", "double", "QChar", "QString"}
    if cpp in simples:
        return cpp
    if cpp.startswith("IPtr<"):
        return f"::orvane::IPtr<{qualifier(cpp[5:-1])}>"
    return f"::orvane::{cpp}"


def ecrire_source(contrat: Contrat, types: dict[str, Type]) -> str:
    o = [f"// Generated from {contrat.fichier} by tools/contrats/generateur_contrats.py: do not edit.",
         f'#include "{chemin_genere(contrat.fichier)}.h"', "",
         '#include "serialisation/services_invocables/info_service.h"',
         '#include "serialisation/services_invocables/textes_services.h"', "",
         "#include <vector>", "",
         "namespace orvane::contrats {"]
    for t in ordre_interfaces(contrat):
        methodes = list(enumerate(methodes_ancetres(t, types) + t.methodes, start=3))
        o.append("")
        o.extend(ecrire_mandataire(t, methodes, types))
        o.append("")
        o.extend(ecrire_distributeur(t, methodes, types))
        o.append("")
        o.append(f"bool EnregistrerInterfaceGeneree_{t.nom}() {{")
        o.append(f"  return EnregistrerInterfaceGeneree({{{t.nom}::IID, &InfosInterfaceDe<{t.nom}>,")
        o.append(f"                                      [] {{ return static_cast<TMandataire*>(new Mandataire_{t.nom}); }},")
        o.append(f"                                      &Distribuer_{t.nom}}});")
        o.append("}")
    o.append("")
    o.append("}  // namespace orvane::contrats")
    o.append("")
    return "\n".join(o)


def argument_cpp(p: Parametre, nom_local: str) -> str:
    return f"ArgumentTableauOuvert({nom_local})" if p.tableau_ouvert else f"ArgumentCpp({nom_local})"


def interface_entrante(p: Parametre, types: dict[str, Type]) -> bool:
    """An interface in-parameter, taken as a raw pointer in C++."""
    return types[p.type].genre == "interface" and not p.tableau_ouvert and \
        p.drapeaux in (0, DRAPEAU_CONST, DRAPEAU_CONST | DRAPEAU_REFERENCE)


def ecrire_mandataire(t: Type, methodes: list[tuple[int, Methode]], types: dict[str, Type]) -> list[str]:
    """The proxy: each method builds its argument list and calls its concentrator."""
    o = [f"// The proxy of {t.nom}: every call goes to the concentrator as a frame.",
         f"class Mandataire_{t.nom} final : public TMandataire, public {t.nom} {{",
         " public:",
         f"  void* InterfaceTypee() override {{ return static_cast<{t.nom}*>(this); }}",
         f"  IInterface* Interface() override {{ return static_cast<{t.nom}*>(this); }}",
         "  int32_t QueryInterface(const TGUID& iid, void** objet) override { return AppelerRacine(0, &iid, objet); }",
         "  int32_t _AddRef() override { return AppelerRacine(1, nullptr, nullptr); }",
         "  int32_t _Release() override { return AppelerRacine(2, nullptr, nullptr); }"]
    for numero, m in methodes:
        o.append("")
        o.append(f"  {cpp_signature(m, types)} override {{")
        arguments = []
        if m.resultat:
            o.append(f"    {cpp_type(m.resultat, types)} Result{{}};")
            arguments.append("ArgumentCpp(Result)")
        for p in m.parametres:
            if interface_entrante(p, types):
                o.append(f"    const IPtr<{types[p.type].cpp}> {p.nom}_({p.nom});")
                arguments.append(f"ArgumentCpp({p.nom}_)")
            else:
                arguments.append(argument_cpp(p, p.nom))
        if arguments:
            o.append(f"    const TArgumentCpp arguments_[] = {{{', '.join(arguments)}}};")
            o.append(f"    Appeler({numero}, arguments_);")
        else:
            o.append(f"    Appeler({numero}, {{}});")
        if m.resultat:
            o.append("    return Result;")
        o.append("  }")
    o.append("};")
    return o


def ecrire_distributeur(t: Type, methodes: list[tuple[int, Methode]], types: dict[str, Type]) -> list[str]:
    """The dispatcher: reads a frame into C++ arguments and calls the target."""
    o = [f"// Calls the method of {t.nom} held by a frame on the target.",
         f"void Distribuer_{t.nom}(IInfoServiceInvocable* description_, IInterface* cible_, int32_t numero_, "
         f"uint8_t* trame_) {{",
         f"  const IPtr<{t.nom}> interface_ = As<{t.nom}>(cible_);",
         "  switch (numero_) {"]
    for numero, m in methodes:
        o.append(f"    case {numero}: {{")
        arguments = []
        appel = []
        if m.resultat:
            o.append(f"      {cpp_type(m.resultat, types)} Result{{}};")
            arguments.append("ArgumentCpp(Result)")
        for p in m.parametres:
            element = cpp_type(p.type, types)
            if p.tableau_ouvert:
                o.append(f"      std::vector<{element}> {p.nom};")
            else:
                o.append(f"      {element} {p.nom}{{}};")
            arguments.append(argument_cpp(p, p.nom))
            appel.append(f"{p.nom}.get()" if interface_entrante(p, types) else p.nom)
        liste = "arguments_" if arguments else "{}"
        if arguments:
            o.append(f"      const TArgumentCpp arguments_[] = {{{', '.join(arguments)}}};")
        o.append(f"      TAppelDistribue appel_(description_, numero_, trame_, {liste});")
        affectation = "Result = " if m.resultat else ""
        o.append(f"      {affectation}interface_->{m.nom}({', '.join(appel)});")
        o.append("      appel_.Terminer();")
        o.append("      return;")
        o.append("    }")
    o.append("    default:")
    o.append("      if (numero_ >= 0 && numero_ < 3) return DistribuerRacine(interface_.get(), numero_, trame_);")
    o.append("      throw Exception(SMethodeServiceInconnue, {description_->GetNomService(), numero_});")
    o.append("  }")
    o.append("}")
    return o


# --- Command line --------------------------------------------------------------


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


if __name__ == "__main__":
    sys.exit(principal(sys.argv[1:]))
