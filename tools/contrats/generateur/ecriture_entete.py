"""Writing the generated header: the C++ declarations and their type descriptions.

In order: the includes, forward declarations, enumerations, interfaces,
records, sets and arrays (each after what it holds) with the option tables of
option records, the interface descriptions, and the start-up entries of the
generated proxies and dispatchers.
"""

from __future__ import annotations

from .ecriture_cpp import (ENTETE_GENERATEUR, chaine_cpp, chemin_genere, classes_locales, cpp_signature, cpp_type,
                           declare_meta_infos, interfaces_decrites, nom_declaration_meta_infos, options_locales, ordre_de_declaration,
                           ordre_interfaces, qualifier, type_sous_jacent)
from .modele import Contrat, Type
from .verification import options_de


def ecrire_entete(contrat: Contrat, types: dict[str, Type]) -> str:
    o: list[str] = []
    o.append(f"// Generated from {contrat.fichier} by {ENTETE_GENERATEUR}: do not edit.")
    o.append("#pragma once")
    o.append("")
    entetes = ["foundation/base/interface.h", "foundation/base/guid.h", "serialisation/typeinfo/infos_type.h",
               "serialisation/typeinfo/infos_interface.h", "serialisation/services_invocables/interface_generee.h"]
    if any(t.genre == "ensemble" for t in contrat.declarations):
        entetes.append("serialisation/typeinfo/ensemble_enumere.h")
    if options_locales(contrat):
        entetes.append("serialisation/typeinfo/infos_options.h")
    if any(t.nom == "TGUID" for t in types_utilises(contrat, types)):
        entetes.append("serialisation/typeinfo/declarations_valeurs.h")
    classes = classes_locales(contrat)
    if classes:
        entetes.append("serialisation/metadata/objet_serialisable.h")
    if any(t.attributs for t in classes):
        entetes.append("serialisation/metadata/formats_serialisation.h")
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
    interfaces = ordre_interfaces(contrat)
    decrites = interfaces_decrites(contrat)
    externes = [t for t in decrites if t.externe]
    if externes:
        o.append("#include <type_traits>")
    o.append("#include <vector>")
    o.append("")

    locaux = [t for t in contrat.declarations if not t.externe and not t.englobant and t.genre != "classe"]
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
            valeurs = list(t.valeurs)
            if t.premiere:
                valeurs[0] += f" = {t.premiere}"
            o.append(f"enum class {t.nom} : {type_sous_jacent(t)} {{ {', '.join(valeurs)} }};")
    o.append("")
    o.append("}  // namespace orvane")
    o.append("")
    for t in locaux:
        if t.genre == "enumeration":
            noms = ", ".join(chaine_cpp(v) for v in t.valeurs)
            if t.premiere:
                o.append(f"OV_DECRIRE_ENUMERATION_DEPUIS(orvane::{t.nom}, {chaine_cpp(t.nom)}, {t.premiere}, {noms})")
            else:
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
    for t in decrites:
        o.append(f"OV_DECLARER_INFOS_INTERFACE(orvane::{t.nom}, {chaine_cpp(t.nom)})")
    o.append("")
    # An interface declared by hand and described here: its GUID and parent
    # are checked against the declaration; its methods are, by the proxy that
    # overrides each of them.
    for t in externes:
        q = f"orvane::{t.nom}"
        o.append(f'static_assert({q}::IID == ::orvane::TGUID::Parse("{t.guid}"),')
        o.append(f'              "{t.nom} : le GUID du contrat diffère de celui de sa déclaration");')
        o.append(f"static_assert(std::is_same_v<{q}::InterfaceParente, {qualifier(types[t.parent].cpp)}>,")
        o.append(f'              "{t.nom} : le parent du contrat diffère de celui de sa déclaration");')
    if externes:
        o.append("")
    # 4. Records, sets and arrays, each after what it holds.
    for t in ordre_de_declaration(contrat, types):
        o.append("namespace orvane {")
        if t.genre == "enregistrement":
            o.extend(ecrire_struct(t, types, ""))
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
            o.extend(ecrire_description_enregistrement(t, types))
            if t.options:
                o.extend(ecrire_description_options(t, types))
        elif t.genre == "ensemble":
            o.append(f"OV_DECRIRE_ENSEMBLE({chaine_cpp(t.nom)}, orvane::{t.nom})")
        else:
            o.append(f"OV_DECRIRE_TABLEAU_DYNAMIQUE({chaine_cpp(t.nom)}, orvane::{t.nom})")
        o.append("")
    # 4b. The classes, each after its parent, and the function that declares them.
    if classes:
        o.append("namespace orvane {")
        for t in classes:
            o.append("")
            o.extend(ecrire_classe(t, types))
        if contrat.declaration_classes:
            o.append("")
            o.append("// Declares the classes above to the catalogue, in this order, so that they are read back")
            o.append("// by their wire name.")
            o.append(f"void {contrat.declaration_classes}();")
        o.append("")
        o.append("}  // namespace orvane")
        o.append("")
    # 5. The interface descriptions: their methods and parameters.
    for t in decrites:
        o.extend(ecrire_description_interface(contrat, t, types))
    # 6. The generated proxies and dispatchers, entered by GUID at start-up by
    # every program that includes this header.
    if decrites:
        o.append("namespace orvane::contrats {")
        o.append("")
        for t in decrites:
            o.append(f"bool EnregistrerInterfaceGeneree_{t.nom}();")
            o.append(f"inline const bool InterfaceGenereeEnregistree_{t.nom} = EnregistrerInterfaceGeneree_{t.nom}();")
        o.append("")
        o.append("}  // namespace orvane::contrats")
        o.append("")
    # 7. The classes and exceptions that cross with these contracts: a program
    # declares their meta-information at start-up, before anything is read.
    if declare_meta_infos(contrat):
        o.append("namespace orvane::contrats {")
        o.append("")
        o.append("// Declares the meta-information of the classes and exceptions named here and in the imported")
        o.append("// contracts, so that they are read back with their class.")
        o.append(f"void {nom_declaration_meta_infos(contrat)}();")
        o.append("")
        o.append("}  // namespace orvane::contrats")
        o.append("")
    return "\n".join(o)


def ecrire_classe(t: Type, types: dict[str, Type]) -> list[str]:
    """A class: its parent and interfaces, identity, constructor, serialisation, fields and C++ members."""
    parent = types[t.parent].cpp
    bases = [f"public {parent}"] + [f"public {'virtual ' if v else ''}{types[i].cpp}" for i, v in t.implemente]
    o = [f"class {t.nom} : {', '.join(bases)} {{",
         f"  OV_CLASSE_SERIALISABLE({t.nom}, {parent}, {chaine_cpp(t.nom_de_fil)})",
         f"  explicit {t.nom}(bool liberationAuto = true) : {parent}(liberationAuto) {{}}"]
    o.extend(f"  {m.texte}" for m in t.membres if m.acces == "public")
    if t.attributs:
        o.append(f"  ::orvane::IPtr<::orvane::IMetaInfoClasse> GetMetaInfoClasse() override {{")
        o.append(f"    return {parent}::GetMetaInfoClasse();")
        o.append("  }")
        o.append("  void SerialiserDansNoeud(const TNoeudDom& element) override;")
        o.append("  void DeserialiserDepuisNoeud(const TNoeudDom& element) override;")
    elif t.champs:
        o.append("  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;")
        o.append("  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;")
    o.extend(f"  {cpp_type(c.type, types)} {c.nom}{{}};" for c in t.champs if not c.prive)
    proteges = [m.texte for m in t.membres if m.acces == "protected"]
    if t.implemente or proteges:
        o.append("")
        o.append(" protected:")
        if t.implemente:
            o.append("  bool GetInterface(const TGUID& iid, void** objet) override;")
        o.extend(f"  {m}" for m in proteges)
    prives = [f"{cpp_type(c.type, types)} {c.nom}{{}};" for c in t.champs if c.prive]
    prives += [m.texte for m in t.membres if m.acces == "private"]
    if prives:
        o.append("")
        o.append(" private:")
        o.extend(f"  {m}" for m in prives)
    o.append("};")
    return o


def ecrire_struct(t: Type, types: dict[str, Type], retrait: str) -> list[str]:
    """A record's struct; the records declared in place in its fields are member structs."""
    o = [f"{retrait}struct {t.nom_court} {{"]
    for c in t.champs:
        imbrique = types[c.type]
        if imbrique.englobant is t:
            o.extend(ecrire_struct(imbrique, types, retrait + "  "))
            o.append("")
    for c in t.champs:
        imbrique = types[c.type]
        type_champ = imbrique.nom_court if imbrique.englobant is t else cpp_type(c.type, types)
        o.append(f"{retrait}  {type_champ} {c.nom}{{}};")
    o.append(f"{retrait}}};")
    return o


def ecrire_description_enregistrement(t: Type, types: dict[str, Type]) -> list[str]:
    """The record's description, after those of the records declared in place in it."""
    o = []
    for c in t.champs:
        if types[c.type].englobant is t:
            o.extend(ecrire_description_enregistrement(types[c.type], types))
    champs = ", ".join(f"OV_CHAMP(orvane::{t.cpp}, {c.nom})" for c in t.champs)
    o.append(f"OV_DECRIRE_ENREGISTREMENT(orvane::{t.cpp}, {chaine_cpp(t.nom)}, {champs})")
    return o


def ecrire_description_options(t: Type, types: dict[str, Type]) -> list[str]:
    """The option table of an option record: its options in walk order, and its constant of defaults."""
    q = f"::orvane::{t.cpp}"
    o = ["template <>", f"struct orvane::TDescriptionOptions<orvane::{t.cpp}> {{"]
    options = options_de(t, types)
    if options:
        o.append("  static constexpr ::orvane::TInfosOption Options[] = {")
        for option in options:
            offsets = " + ".join(f"offsetof(::orvane::{r.cpp}, {c.nom})" for r, c in option.acces)
            r, c = option.acces[-1]
            champ = f"::orvane::{r.cpp}::{c.nom}"
            o.append(f"      {{{chaine_cpp(option.chemin)}, {chaine_cpp(option.description)}, "
                     f"::orvane::TypeGenreOption::{option.genre},")
            o.append(f"       static_cast<int32_t>({offsets}), static_cast<int32_t>(sizeof({champ})),")
            o.append(f"       ::orvane::InfosTypeDe<decltype({champ})>()}},")
        o.append("  };")
    liste = "Options" if options else "{}"
    o.append(f"  static constexpr ::orvane::TInfosOptions Infos{{.nom = {chaine_cpp(t.nom_options)}, "
             f".type = ::orvane::InfosTypeDe<{q}>(), .options = {liste}}};")
    o.append("  // The constant of defaults; a value-initialised record holds zeros.")
    o.append(f"  static const {q}& Defauts();")
    o.append("};")
    return o


def types_utilises(contrat: Contrat, types: dict[str, Type]) -> list[Type]:
    noms = set()
    for t in contrat.declarations:
        if t.element:
            noms.add(t.element)
        noms.update(c.type for c in t.champs)
        for m in t.methodes:
            noms.update(p.type for p in m.parametres)
            if m.resultat:
                noms.add(m.resultat)
    return [types[n] for n in sorted(noms) if n in types]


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
            autorisations = f", {autorisations_cpp(m.autorisations)}" if m.autorisations else ""
            o.append(f"      {{{chaine_cpp(m.nom)}, {resultat}, {parametres}{autorisations}}},")
        o.append("  };")
    methodes = "Methodes" if t.methodes else "{}"
    o.append(f"  static constexpr ::orvane::TInfosInterface infos{{.nom = Nom, .unite = {chaine_cpp(contrat.unite)}, "
             f".guid = {q}::IID,")
    o.append(f"      .parent = &::orvane::TDescriptionInterface<{qualifier(types[t.parent].cpp)}>::Infos, "
             f".avecInfosMethodes = true, .methodes = {methodes},")
    o.append(f"      .lireReference = &::orvane::OperationsReferenceInterface<{q}>::Lire,")
    notification = ", .notification = true" if t.notification else ""
    if t.autorisations:
        notification += f", .autorisations = {autorisations_cpp(t.autorisations)}"
    o.append(f"      .ecrireReference = &::orvane::OperationsReferenceInterface<{q}>::Ecrire{notification}}};")
    o.append("  return &infos;")
    o.append("}")
    o.append("")
    return o


def autorisations_cpp(valeur: int) -> str:
    """A 32-bit mask as the signed value that descriptions hold."""
    return f"static_cast<int32_t>(0x{valeur:08X}u)"
