"""Checking a contract: names resolved, declarations checked against each other.

verifier() refuses what C++ or the run-time cannot carry, each time with the
place of the mistake, and completes the model (C++ names, passing rules).
options_de() walks an option record into its options.
"""

from __future__ import annotations

import dataclasses
import math

from .erreurs import ErreurContrat
from .modele import BORNES_ENTIERS, DRAPEAU_ADRESSE, DRAPEAU_OUT, DRAPEAU_VAR, Champ, Contrat, Methode, Type, Valeur

# The most values of an enumeration (its ordinal lies in 16 bits), and of one a set may hold.
MAX_ENUMERATION = 65536
MAX_ENSEMBLE = 256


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
            if t.premiere + len(t.valeurs) > MAX_ENUMERATION:
                raise ErreurContrat(f, t.ligne, f"{t.nom} a trop de valeurs")
        elif t.genre == "ensemble" and not t.externe:
            e = resoudre(t.element, t.ligne, f"éléments de {t.nom}")
            if not (e.genre == "enumeration" and (e.externe or e.premiere + len(e.valeurs) <= MAX_ENSEMBLE)) \
                    and e.nom != "Byte":
                raise ErreurContrat(f, t.ligne, f"un ensemble porte sur une énumération d'au plus 256 valeurs "
                                                f"ou sur Byte, pas sur {e.nom}")
        elif t.genre == "tableau" and not t.externe:
            e = resoudre(t.element, t.ligne, f"éléments de {t.nom}")
            if e.genre in ("interface", "classe", "exception") or e.nom == "Boolean":
                raise ErreurContrat(f, t.ligne, f"un tableau dynamique de {e.nom} n'est pas pris en charge")
        elif t.genre == "enregistrement":
            verifier_enregistrement(f, t, types, resoudre)
        elif t.genre == "interface" and (not t.externe or t.decrite):
            verifier_interface(f, t, types, resoudre)
        elif t.genre == "classe" and not t.externe:
            verifier_classe(f, t, contrat, resoudre)
    appliquer_familles(contrat)
    if contrat.declaration_classes and not classes_locales(contrat):
        raise ErreurContrat(f, 0, f"{contrat.declaration_classes} : le contrat ne déclare aucune classe")
    for t in contrat.declarations:
        contenus(t, types, [])
    for t in contrat.declarations:
        t.cpp = nom_cpp(t)
        t.par_valeur = t.genre in ("enumeration", "ensemble")
    contrat.verifie = True
    return types


def nom_cpp(t: Type) -> str:
    """The C++ name: a record declared in place is a member type of its record."""
    return f"{nom_cpp(t.englobant)}::{t.nom_court}" if t.englobant else t.nom


def verifier_enregistrement(f: str, t: Type, types: dict[str, Type], resoudre) -> None:
    vus = set()
    for c in t.champs:
        if c.nom in vus:
            raise ErreurContrat(f, c.ligne, f"{t.nom} a deux champs {c.nom}")
        vus.add(c.nom)
        type_champ = resoudre(c.type, c.ligne, f"champ {t.nom}.{c.nom}")
        if type_champ.genre in ("classe", "exception"):
            raise ErreurContrat(f, c.ligne, f"le champ {t.nom}.{c.nom} ne peut pas tenir un objet ({type_champ.nom}) "
                                            f": un objet se passe en paramètre")
        if c.defaut is not None:
            verifier_defaut(f, f"{t.nom}.{c.nom}", c.defaut, type_champ, types)
    # A record declared in place is a member type of its record: its name must not hide another.
    for c in t.champs:
        imbrique = types[c.type]
        if imbrique.englobant is t and (imbrique.nom_court in vus or imbrique.nom_court in types):
            raise ErreurContrat(f, c.ligne, f"l'enregistrement déclaré sur place pour {t.nom}.{c.nom} s'appellerait "
                                            f"{imbrique.nom_court}, un nom déjà pris")
    if not t.externe and not t.champs:
        raise ErreurContrat(f, t.ligne, f"l'enregistrement {t.nom} n'a pas de champ")


def classes_locales(contrat: Contrat) -> list[Type]:
    return [t for t in contrat.declarations if t.genre == "classe" and not t.externe]


def appliquer_familles(contrat: Contrat) -> None:
    """Gives each class of the contract, after its own members, those of the families it names: its parent's,
    then its interfaces' in order. A family comes before its classes and has one at least."""
    f = contrat.fichier
    familles = {}
    for famille in contrat.familles:
        if famille.nom in familles:
            raise ErreurContrat(f, famille.ligne, f"la famille {famille.nom} est déjà déclarée")
        familles[famille.nom] = famille
    utilisees = set()
    for t in classes_locales(contrat):
        for nom in [t.parent] + [i for i, _ in t.implemente]:
            famille = familles.get(nom)
            if famille is None:
                continue
            if famille.ligne > t.ligne:
                raise ErreurContrat(f, famille.ligne, f"la famille {nom} se déclare avant ses classes ({t.nom} la "
                                                      f"nomme plus haut)")
            utilisees.add(nom)
            for m in famille.membres:
                if any(m.texte == autre.texte for autre in t.membres):
                    raise ErreurContrat(f, t.ligne, f"{t.nom} reçoit deux fois le membre « {m.texte} » "
                                                    f"(famille {nom})")
                t.membres.append(m)
    for famille in contrat.familles:
        if famille.nom not in utilisees:
            raise ErreurContrat(f, famille.ligne, f"aucune classe du contrat ne nomme la famille {famille.nom}")


# The types that a field of a class may hold, by genre (base types: all but IInterface).
GENRES_CHAMP_CLASSE = ("base", "enumeration", "ensemble", "tableau", "enregistrement")


def verifier_classe(f: str, t: Type, contrat: Contrat, resoudre) -> None:
    p = resoudre(t.parent, t.ligne, f"parent de {t.nom}")
    if p.genre != "classe":
        raise ErreurContrat(f, t.ligne, f"le parent de {t.nom} doit être une classe, pas {p.nom}")
    if not p.externe and contrat.declarations.index(p) > contrat.declarations.index(t):
        raise ErreurContrat(f, t.ligne, f"{t.nom} hérite de {p.nom}, qui doit être déclarée avant elle")
    if not p.externe and p.attributs != t.attributs:
        raise ErreurContrat(f, t.ligne, f"{t.nom} s'écrit sous la même forme que son parent {p.nom} "
                                        f"(« attributs » ou non)")
    for nom, _ in t.implemente:
        i = resoudre(nom, t.ligne, f"interface de {t.nom}")
        if i.genre != "interface" or i.nom == "IInterface":
            raise ErreurContrat(f, t.ligne, f"{t.nom} implémente une interface, pas {i.nom}")
    if len({nom for nom, _ in t.implemente}) != len(t.implemente):
        raise ErreurContrat(f, t.ligne, f"{t.nom} nomme deux fois la même interface")
    if not t.nom_de_fil or t.nom_de_fil != t.nom_de_fil.upper() or not t.nom_de_fil.isascii():
        raise ErreurContrat(f, t.ligne, f"le nom de fil de {t.nom} s'écrit en majuscules, pas « {t.nom_de_fil} »")
    vus: set[str] = set()
    attributs: set[str] = set()
    for c in t.champs:
        if c.nom in vus:
            raise ErreurContrat(f, c.ligne, f"{t.nom} a deux champs {c.nom}")
        vus.add(c.nom)
        type_champ = resoudre(c.type, c.ligne, f"champ {t.nom}.{c.nom}")
        if type_champ.genre not in GENRES_CHAMP_CLASSE or type_champ.nom == "IInterface":
            raise ErreurContrat(f, c.ligne, f"le champ {t.nom}.{c.nom} ne peut pas tenir {type_champ.nom}")
        if t.attributs:
            if c.attribut is None:
                raise ErreurContrat(f, c.ligne, f"{t.nom}.{c.nom} : une classe « attributs » donne l'attribut de "
                                                f"chaque champ")
            if c.attribut.lower() in attributs:
                raise ErreurContrat(f, c.ligne, f"{t.nom} écrit deux fois l'attribut {c.attribut}")
            attributs.add(c.attribut.lower())
        elif c.attribut is not None:
            raise ErreurContrat(f, c.ligne, f"{t.nom}.{c.nom} : un nom d'attribut seulement dans une classe "
                                            f"« attributs »")
        if c.tolerant and (not t.attributs or type_champ.nom != "Cardinal"):
            raise ErreurContrat(f, c.ligne, f"{t.nom}.{c.nom} : « tolerant » seulement pour un attribut Cardinal")


def verifier_interface(f: str, t: Type, types: dict[str, Type], resoudre) -> None:
    p = resoudre(t.parent, t.ligne, f"parent de {t.nom}")
    if p.genre != "interface":
        raise ErreurContrat(f, t.ligne, f"le parent de {t.nom} doit être une interface, pas {p.nom}")
    if t.notification and p.nom != "IInterface" and not p.notification:
        raise ErreurContrat(f, t.ligne, f"l'interface de notification {t.nom} hérite de {p.nom}, qui n'en est pas "
                                        f"une")
    # The methods of the ancestors, for names and slot numbers.
    noms = {m.nom.lower(): m for m in methodes_ancetres(t, types)}
    for m in t.methodes:
        if m.nom.lower() in noms:
            raise ErreurContrat(f, m.ligne, f"{t.nom} a déjà une méthode {m.nom}")
        noms[m.nom.lower()] = m
        if t.notification and m.resultat:
            raise ErreurContrat(f, m.ligne, f"{m.nom} : une notification est une procédure (tous les abonnés "
                                            f"reçoivent l'appel, aucun ne répond)")
        vus = set()
        for p in m.parametres:
            if p.nom in vus:
                raise ErreurContrat(f, m.ligne, f"{m.nom} a deux paramètres {p.nom}")
            if p.nom == "Result":
                raise ErreurContrat(f, m.ligne, "« Result » est le nom réservé du résultat")
            vus.add(p.nom)
            type_parametre = resoudre(p.type, m.ligne, f"paramètre {p.nom} de {m.nom}")
            verifier_parametre(f, t, m, p, type_parametre)
        if m.resultat:
            r = resoudre(m.resultat, m.ligne, f"résultat de {m.nom}")
            if r.genre == "exception":
                raise ErreurContrat(f, m.ligne, f"{m.nom} : une exception ne se rend pas, elle se lève")


def verifier_parametre(f: str, t: Type, m: Methode, p, type_parametre: Type) -> None:
    if p.tableau_ouvert and type_parametre.nom == "Boolean":
        raise ErreurContrat(f, m.ligne, "un tableau ouvert de Boolean n'est pas pris en charge")
    if type_parametre.genre == "exception":
        raise ErreurContrat(f, m.ligne, f"{m.nom} : une exception ne se passe pas en paramètre ({p.nom}), elle se "
                                        f"lève")
    if type_parametre.genre == "classe":
        if p.tableau_ouvert:
            raise ErreurContrat(f, m.ligne, f"un tableau ouvert d'objets ({p.nom}) n'est pas pris en charge")
        if p.drapeaux & (DRAPEAU_VAR | DRAPEAU_ADRESSE):
            raise ErreurContrat(f, m.ligne, f"l'objet {p.nom} se passe en entrée ou « out », pas « var » ni "
                                            f"« adresse » : son propriétaire doit rester connu")
    if t.notification and p.drapeaux & DRAPEAU_OUT:
        raise ErreurContrat(f, m.ligne, f"{m.nom} : une notification n'a pas de paramètre « out » ({p.nom}) ; "
                                        f"« var » fait passer une valeur d'un abonné au suivant")


def verifier_defaut(f: str, chemin: str, v: Valeur, t: Type, types: dict[str, Type]) -> None:
    """The default of an option field fits its type."""

    def refuser(raison: str) -> ErreurContrat:
        return ErreurContrat(f, v.ligne, f"valeur par défaut de {chemin} : {raison}")

    if t.nom == "Boolean":
        if v.genre != "nom" or v.texte not in ("True", "False"):
            raise refuser("True ou False attendu")
    elif t.nom in BORNES_ENTIERS:
        if v.genre != "nombre" or not entier(v.texte):
            raise refuser(f"entier attendu pour {t.nom}")
        bas, haut = BORNES_ENTIERS[t.nom]
        if not bas <= int(v.texte) <= haut:
            raise refuser(f"{v.texte} hors des limites de {t.nom}")
    elif t.nom in ("Single", "Double"):
        if v.genre != "nombre" or v.texte.startswith("0x") or not math.isfinite(float(v.texte)):
            raise refuser(f"nombre attendu pour {t.nom}")
    elif t.nom == "string":
        if v.genre != "chaine":
            raise refuser("texte entre guillemets attendu")
    elif t.nom == "Char":
        if v.genre != "chaine" or len(v.texte.encode("utf-16-le")) != 2:
            raise refuser("un caractère entre guillemets attendu")
    elif t.genre == "enumeration":
        if v.genre != "nom" or (not t.externe and v.texte not in t.valeurs):
            raise refuser(f"valeur de {t.nom} attendue, trouvé {v.texte or 'un ensemble'}")
    elif t.genre == "ensemble" and not t.externe:
        if v.genre != "ensemble":
            raise refuser(f"ensemble entre crochets attendu pour {t.nom}")
        e = types[t.element]
        for membre in v.membres:
            if e.genre == "enumeration":
                if membre.genre != "nom" or (not e.externe and membre.texte not in e.valeurs):
                    raise ErreurContrat(f, membre.ligne, f"valeur par défaut de {chemin} : valeur de {e.nom} "
                                                         f"attendue, trouvé {membre.texte}")
            elif membre.genre != "nombre" or not entier(membre.texte) or not 0 <= int(membre.texte) <= 255:
                raise ErreurContrat(f, membre.ligne, f"valeur par défaut de {chemin} : membre de 0 à 255 attendu, "
                                                     f"trouvé {membre.texte}")
    else:
        raise refuser(f"un champ de type {t.nom} n'a pas de valeur par défaut")


def entier(texte: str) -> bool:
    return texte.lstrip("-").isdigit()


def methodes_ancetres(t: Type, types: dict[str, Type]) -> list[Methode]:
    """The methods of t's ancestors, root first (IInterface's three excluded)."""
    chaine = []
    p = types.get(t.parent)
    vus = {t.nom}
    while p is not None and p.nom != "IInterface":
        if p.nom in vus:
            raise ErreurContrat(t.origine, t.ligne, f"{t.nom} hérite de lui-même")
        vus.add(p.nom)
        if p.externe and not p.decrite:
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
        suivants = [c.type for c in t.champs]
    for s in suivants:
        if s in types:
            contenus(types[s], types, chemin + [t.nom])


# --- Option records --------------------------------------------------------------

# How an option is bound, by its field's type (the C++ names of TypeGenreOption).
GENRES_OPTION_DE_BASE = {
    "Boolean": "Booleen",
    "Cardinal": "Cardinal",
    "Integer": "Entier",
    "Int64": "Int64",
    "string": "Chaine",
    "Double": "DateHeure",
}


@dataclasses.dataclass
class Option:
    """One option of a record: a described field, found by the walk."""

    chemin: str  # the dotted path
    description: str
    genre: str  # a TypeGenreOption
    # The record and field at each level, outermost first: the field is the last.
    acces: list[tuple[Type, Champ]]


def genre_option(t: Type) -> str:
    """How a field of this type is bound: other integers than the 32-bit ones, and Single, are not."""
    if t.nom in GENRES_OPTION_DE_BASE:
        return GENRES_OPTION_DE_BASE[t.nom]
    if t.genre == "enumeration" and (t.externe or t.premiere + len(t.valeurs) <= 256):
        return "Enumeration"
    if t.genre == "ensemble":
        return "Ensemble"
    return "Ignoree"


def options_de(t: Type, types: dict[str, Type]) -> list[Option]:
    """The options of a record in walk order: each described field, then the fields of a field that is a record."""
    options: list[Option] = []

    def parcourir(r: Type, prefixe: str, acces: list[tuple[Type, Champ]]) -> None:
        for c in r.champs:
            type_champ = types[c.type]
            a = acces + [(r, c)]
            if c.description is not None:
                options.append(Option(prefixe + c.nom, c.description, genre_option(type_champ), a))
            if type_champ.genre == "enregistrement" and not type_champ.externe:
                parcourir(type_champ, prefixe + c.nom + ".", a)

    parcourir(t, "", [])
    return options
