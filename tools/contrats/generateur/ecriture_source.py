"""Writing the generated source: proxies, dispatchers, constants of defaults, meta-information.

For each interface: its proxy (each method builds its argument list and calls
its concentrator), its dispatcher (reads a frame into C++ arguments and calls
the target) and their start-up entry. For each option record: its constant
of defaults. For the classes and exceptions named: the declaration of their
meta-information. For the contract's own classes: their serialisation both
ways, their interfaces, and the function that declares them.
"""

from __future__ import annotations

from .ecriture_cpp import (ENTETE_GENERATEUR, chaine_cpp, chemin_genere, champs_binaires, classes_locales,
                           cpp_signature, cpp_type, declare_meta_infos, interface_entrante, interfaces_decrites, nom_declaration_meta_infos, objets_declares,
                           options_locales)
from .modele import BORNES_ENTIERS, Contrat, Methode, Parametre, Type, Valeur
from .verification import methodes_ancetres


def ecrire_source(contrat: Contrat, types: dict[str, Type]) -> str:
    o = [f"// Generated from {contrat.fichier} by {ENTETE_GENERATEUR}: do not edit.",
         f'#include "{chemin_genere(contrat.fichier)}.h"', "",
         '#include "serialisation/services_invocables/info_service.h"',
         '#include "serialisation/services_invocables/textes_services.h"']
    if champs_binaires(contrat):
        o.append('#include "serialisation/formatters/champs_objets.h"')
    o += ["", "#include <vector>", ""]
    classes = classes_locales(contrat)
    if classes:
        o.append("namespace orvane {")
        for t in classes:
            o.extend(ecrire_corps_classe(t, types))
        if contrat.declaration_classes:
            o.append("")
            o.append(f"void {contrat.declaration_classes}() {{")
            o.extend(f"  {t.nom}::DeclarerMetaInfoClasse();" for t in classes if t.declaree)
            o.append("}")
        o.append("")
        o.append("}  // namespace orvane")
        o.append("")
    records = options_locales(contrat)
    if records:
        o.append("namespace orvane {")
        for t in records:
            o.append("")
            o.extend(ecrire_defauts(t, types))
        o.append("")
        o.append("}  // namespace orvane")
        o.append("")
    o.append("namespace orvane::contrats {")
    for t in interfaces_decrites(contrat):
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
    if declare_meta_infos(contrat):
        o.append("")
        o.append(f"void {nom_declaration_meta_infos(contrat)}() {{")
        for i in contrat.importations:
            if declare_meta_infos(i):
                o.append(f"  {nom_declaration_meta_infos(i)}();")
        for t in objets_declares(contrat):
            o.append(f"  DeclarerMetaInfoSiSerialisable<{t.cpp}>();")
        o.append("}")
    o.append("")
    o.append("}  // namespace orvane::contrats")
    o.append("")
    return "\n".join(o)


def ecrire_corps_classe(t: Type, types: dict[str, Type]) -> list[str]:
    """The serialisation of a class's fields, each way in the order of the contract, and its GetInterface."""
    parent = types[t.parent].cpp
    o = []
    if t.attributs:
        # A parent declared here writes its attributes first; one declared by hand writes none.
        herite = not types[t.parent].externe
        element = " element" if t.champs or herite else ""
        o.append("")
        o.append(f"void {t.nom}::SerialiserDansNoeud(const TNoeudDom&{element}) {{")
        if herite:
            o.append(f"  {parent}::SerialiserDansNoeud(element);")
        o.extend(f"  EcrireAttribut(element, u{chaine_cpp(c.attribut)}, {c.nom});" for c in t.champs)
        o.append("}")
        o.append("")
        o.append(f"void {t.nom}::DeserialiserDepuisNoeud(const TNoeudDom&{element}) {{")
        if herite:
            o.append(f"  {parent}::DeserialiserDepuisNoeud(element);")
        for c in t.champs:
            lire = "LireAttributTolerant" if c.tolerant else "LireAttribut"
            o.append(f"  {lire}(element, u{chaine_cpp(c.attribut)}, {c.nom});")
        o.append("}")
    elif t.champs:
        o.append("")
        o.append(f"void {t.nom}::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {{")
        o.append(f"  {parent}::Serialiser(formateur, format);")
        o.extend(f"  EcrireChampObjet(formateur, format, {c.nom});" for c in t.champs)
        o.append("}")
        o.append("")
        o.append(f"void {t.nom}::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {{")
        o.append(f"  {parent}::Deserialiser(formateur, format);")
        o.extend(f"  LireChampObjet(formateur, format, {c.nom});" for c in t.champs)
        o.append("}")
    if t.implemente:
        reponses = [f"RepondreInterfaces<{types[i].cpp}>(static_cast<{types[i].cpp}*>(this), iid, objet)"
                    for i, _ in t.implemente]
        o.append("")
        o.append(f"bool {t.nom}::GetInterface(const TGUID& iid, void** objet) {{")
        separateur = " ||\n         "
        o.append(f"  return {separateur.join(reponses + [f'{parent}::GetInterface(iid, objet)'])};")
        o.append("}")
    return o


def argument_cpp(p: Parametre, nom_local: str) -> str:
    return f"ArgumentTableauOuvert({nom_local})" if p.tableau_ouvert else f"ArgumentCpp({nom_local})"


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


# --- Constants of defaults -------------------------------------------------------


def ecrire_defauts(t: Type, types: dict[str, Type]) -> list[str]:
    """The constant of defaults of an option record: zeros, then each default given."""
    o = [f"const {t.cpp}& TDescriptionOptions<{t.cpp}>::Defauts() {{",
         f"  static const {t.cpp} defauts = [] {{",
         f"    {t.cpp} d;"]

    def parcourir(r: Type, prefixe: str) -> None:
        for c in r.champs:
            type_champ = types[c.type]
            if c.defaut is not None:
                o.append(f"    d.{prefixe}{c.nom} = {valeur_cpp(c.defaut, type_champ, types)};")
            if type_champ.englobant is r:
                parcourir(type_champ, f"{prefixe}{c.nom}.")
            elif type_champ.options and not type_champ.englobant:
                o.append(f"    d.{prefixe}{c.nom} = TDescriptionOptions<{type_champ.cpp}>::Defauts();")

    parcourir(t, "")
    o.append("    return d;")
    o.append("  }();")
    o.append("  return defauts;")
    o.append("}")
    return o


def valeur_cpp(v: Valeur, t: Type, types: dict[str, Type]) -> str:
    """The C++ expression of a checked default."""
    if t.nom == "Boolean":
        return "true" if v.texte == "True" else "false"
    if t.nom in BORNES_ENTIERS:
        n = int(v.texte)
        if t.nom == "Int64" and n == BORNES_ENTIERS["Int64"][0]:
            return "std::numeric_limits<int64_t>::min()"
        if BORNES_ENTIERS["Integer"][0] <= n <= BORNES_ENTIERS["Integer"][1]:
            return str(n)
        return f"{n}ULL" if n > BORNES_ENTIERS["Int64"][1] else f"{n}LL"
    if t.nom == "Single":
        return f"{float(v.texte)!r}f"
    if t.nom == "Double":
        return repr(float(v.texte))
    if t.nom == "string":
        return f"QStringLiteral({chaine_cpp(v.texte)})"
    if t.nom == "Char":
        return f"QChar(char16_t{{0x{ord(v.texte):04X}}})"
    if t.genre == "enumeration":
        return f"{t.cpp}::{v.texte}"
    e = types[t.element]
    membres = [f"{e.cpp}::{m.texte}" if e.genre == "enumeration" else m.texte for m in v.membres]
    return f"{t.cpp}{{{', '.join(membres)}}}"
