"""What the writers of the header and the source share: C++ names, passing rules, order."""

from __future__ import annotations

from .modele import DRAPEAU_CONST, DRAPEAU_REFERENCE, DRAPEAUX_ENTRANTS, Contrat, Methode, Parametre, Type

ENTETE_GENERATEUR = "tools/contrats/generateur_contrats.py"


def cpp_type(nom: str, types: dict[str, Type]) -> str:
    """The C++ type of a value: an interface is held by an IPtr, an object by a pointer."""
    t = types[nom]
    if t.genre == "interface":
        return f"IPtr<{t.cpp}>"
    if t.genre == "classe":
        return f"{t.cpp}*"
    return t.cpp


def entrant_seul(p: Parametre) -> bool:
    return p.drapeaux in DRAPEAUX_ENTRANTS


def cpp_parametre(p: Parametre, types: dict[str, Type]) -> str:
    """The C++ declaration of a parameter."""
    t = types[p.type]
    if p.tableau_ouvert:
        element = cpp_type(p.type, types)
        return f"std::span<const {element}> {p.nom}" if p.drapeaux & DRAPEAU_CONST else \
            f"std::span<{element}> {p.nom}"
    if entrant_seul(p):
        if t.genre in ("interface", "classe"):
            return f"{t.cpp}* {p.nom}"
        if t.par_valeur and not p.drapeaux & DRAPEAU_REFERENCE:
            return f"{t.cpp} {p.nom}"
        return f"const {cpp_type(p.type, types)}& {p.nom}"
    return f"{cpp_type(p.type, types)}& {p.nom}"


def cpp_signature(m: Methode, types: dict[str, Type]) -> str:
    resultat = cpp_type(m.resultat, types) if m.resultat else "void"
    parametres = ", ".join(cpp_parametre(p, types) for p in m.parametres)
    return f"{resultat} {m.nom}({parametres})"


def interface_entrante(p: Parametre, types: dict[str, Type]) -> bool:
    """An interface in-parameter, taken as a raw pointer in C++."""
    return types[p.type].genre == "interface" and not p.tableau_ouvert and entrant_seul(p)


def qualifier(cpp: str) -> str:
    """A C++ type usable outside namespace orvane."""
    simples = {"bool", "int8_t", "uint8_t", "int16_t", "uint16_t", "int32_t", "uint32_t", "int64_t", "uint64_t",
               "float", "double", "QChar", "QString"}
    if cpp in simples:
        return cpp
    if cpp.startswith("IPtr<"):
        return f"::orvane::IPtr<{qualifier(cpp[5:-1])}>"
    return f"::orvane::{cpp}"


def chaine_cpp(texte: str) -> str:
    return '"' + texte.replace("\\", "\\\\").replace('"', '\\"') + '"'


def chemin_genere(fichier_contrat: str) -> str:
    """The path of the generated files from the output root, without extension."""
    base = fichier_contrat[:-len(".contrat")] if fichier_contrat.endswith(".contrat") else fichier_contrat
    return base + "_contrat"


def type_sous_jacent(t: Type) -> str:
    return "uint8_t" if t.premiere + len(t.valeurs) <= 256 else "uint16_t"


def champs_de_struct(t: Type, types: dict[str, Type]) -> list[str]:
    """The types that the struct of a record needs complete: its fields', through records declared in place."""
    noms = []
    for c in t.champs:
        type_champ = types[c.type]
        if type_champ.englobant is t:
            noms.extend(champs_de_struct(type_champ, types))
        else:
            noms.append(c.type)
    return noms


def ordre_de_declaration(contrat: Contrat, types: dict[str, Type]) -> list[Type]:
    """Records, sets and arrays after the types they hold (C++ needs them complete)."""
    locaux = {t.nom: t for t in contrat.declarations if t.genre in ("enregistrement", "ensemble", "tableau")
              and not t.externe and not t.englobant}
    ordre: list[Type] = []
    places: set[str] = set()

    def placer(t: Type) -> None:
        if t.nom in places:
            return
        places.add(t.nom)
        dependances = [t.element] if t.genre != "enregistrement" else champs_de_struct(t, types)
        for d in dependances:
            if d in locaux:
                placer(locaux[d])
        ordre.append(t)

    for t in contrat.declarations:
        if t.nom in locaux:
            placer(t)
    return ordre


def ordre_interfaces(contrat: Contrat, decrites: bool = False) -> list[Type]:
    """This contract's interfaces, each after its parent; with decrites, the externe ones that it describes too."""
    locales = {t.nom: t for t in contrat.declarations
               if t.genre == "interface" and (not t.externe or (decrites and t.decrite))}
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


def interfaces_decrites(contrat: Contrat) -> list[Type]:
    """The interfaces whose description, proxy and dispatcher the contract writes, each after its parent: its
    own and the externe ones whose methods it gives."""
    return ordre_interfaces(contrat, decrites=True)


def objets_declares(contrat: Contrat) -> list[Type]:
    """The classes and exceptions that this contract names, whose meta-information it declares (its own
    classes are declared by the function that « declarer » names)."""
    return [t for t in contrat.declarations if t.genre in ("classe", "exception") and t.externe]


def classes_locales(contrat: Contrat) -> list[Type]:
    """The classes that the contract declares, in its order (each after its parent)."""
    return [t for t in contrat.declarations if t.genre == "classe" and not t.externe]


def champs_binaires(contrat: Contrat) -> bool:
    """Whether a class of the contract writes fields through a formatter."""
    return any(t.champs and not t.attributs for t in classes_locales(contrat))


def declare_meta_infos(contrat: Contrat) -> bool:
    """Whether the contract, or one it imports, names a class or an exception."""
    return bool(objets_declares(contrat)) or any(declare_meta_infos(i) for i in contrat.importations)


def nom_declaration_meta_infos(contrat: Contrat) -> str:
    return f"DeclarerMetaInfosContrat_{contrat.unite}"


def options_locales(contrat: Contrat) -> list[Type]:
    return [t for t in contrat.declarations if t.genre == "enregistrement" and t.options and not t.englobant]
