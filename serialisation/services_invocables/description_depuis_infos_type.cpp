/*
 * Turns interface type information into a service description, and types into parameter
 * serialisers. The TInfoServiceInvocableAuto constructor gathers the methods, fills their
 * parameters through InitialiserParametre, checks that these have serialisers, then has the method
 * lay out its call frame. Serialisateur and SerialisateurSelonGenre call each other down through
 * records and arrays, sharing one path of open types that detects a type containing itself. A null
 * serialiser found for a field or an element makes the enclosing type null too, while forbidden
 * and self-containing types throw.
 */
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <algorithm>

namespace orvane {

namespace {

QString Texte(std::string_view v) { return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size())); }

IPtr<ISerialisateurParametre> Raw(int32_t tailleUtile, int32_t alignement) {
  return Creer<TSerialisateurParametreRaw>(tailleUtile, alignement);
}

// The types being described, outermost first: a type met again on this path
// contains itself.
using TChemin = std::vector<const TInfosType*>;

// Declared ahead because records and arrays recurse through it: it guards the path,
// SerialisateurSelonGenre picks the case, and the case comes back here for its fields or elements.
IPtr<ISerialisateurParametre> Serialisateur(const TInfosType* type, const TListeTypesInterdits& interdits,
                                            TChemin& chemin);

// Builds the field serialisers first, so that one field without a serialiser refuses the record
// before anything is assembled.
IPtr<ISerialisateurParametre> SerialisateurRecord(const TInfosType* type, const TListeTypesInterdits& interdits,
                                                  TChemin& chemin) {
  const TypeInfoEnregistrement infos = LireInfoEnregistrement(type);
  // A record without described fields cannot be copied field by field, and
  // copying its bytes would break whatever C++ object it holds.
  if (infos.InfoChamps.empty()) return nullptr;
  std::vector<IPtr<ISerialisateurParametre>> champs;
  for (const TypeInfoChampEnregistement& c : infos.InfoChamps) {
    IPtr<ISerialisateurParametre> s = Serialisateur(c.PtrInfoChamp, interdits, chemin);
    if (!s) return nullptr;
    champs.push_back(std::move(s));
  }
  // Two or more fields with the last one back at offset 0 means that they share the same bytes.
  // With fields aligned on 4 and 8 in a record of 8 bytes, the result is one raw block of 8 bytes
  // aligned on 8. A single field at offset 0 is an ordinary record, hence the test on the count.
  if (champs.size() >= 2 && infos.InfoChamps.back().Offset == 0) {
    // An overlay of variants: raw bytes, with the largest field alignment.
    int32_t alignement = 1;
    for (const auto& s : champs) alignement = std::max(alignement, s->Alignement());
    return Raw(infos.TailleTotale, alignement);
  }
  IPtr<TSerialisateurParametreRecord> record = Creer<TSerialisateurParametreRecord>();
  record->SetTaille(infos.TailleTotale);
  // The field slots must exist before GetChamp hands them out; they match champs and InfoChamps
  // index for index.
  record->CreerInfoParametres(static_cast<int32_t>(champs.size()));
  for (size_t i = 0; i < champs.size(); ++i) {
    TInfoParametreServiceInvocable* champ = record->GetChamp(static_cast<int32_t>(i));
    champ->SetNom(infos.InfoChamps[i].Nom);
    champ->SetOffset(infos.InfoChamps[i].Offset);
    champ->SetSerialisateur(champs[i].get());
  }
  // Packed or not as the C++ layout says; then laid out in frame sizes as a
  // peer that reads the description lays it out, so that both sides pass a
  // const record the same way (by value when its frame size is 1, 2, 4 or 8).
  record->DetecterCompactage();
  record->CalculerChamps();
  return IPtr<ISerialisateurParametre>(record.get());
}

IPtr<ISerialisateurParametre> SerialisateurTableauStatique(const TInfosType* type, const TInfosTableauStatique& tableau,
                                                           const TListeTypesInterdits& interdits, TChemin& chemin) {
  const TInfosType* element = tableau.element;
  // Without a usable element size the division below is impossible, so the whole array becomes one
  // raw block of its total size.
  if (!element || element->taille <= 0) return Raw(type->taille, -1);
  IPtr<ISerialisateurParametre> s = Serialisateur(element, interdits, chemin);
  if (!s) return nullptr;
  // The element count comes from the sizes: an array of 20 bytes with elements of 4 bytes has 5
  // elements.
  auto* fixe = Creer<TSerialisateurParametreTableauTailleFixe>(type->taille / element->taille);
  IPtr<ISerialisateurParametre> resultat(fixe);
  fixe->SetSerialisateurElements(s.get());
  return resultat;
}

IPtr<ISerialisateurParametre> SerialisateurSelonGenre(const TInfosType* type, const TListeTypesInterdits& interdits,
                                                      TChemin& chemin) {
  // Composite kinds go back through Serialisateur with the same path and forbidden list; the other
  // kinds end the descent here. A kind that matches no case falls out of the switch and has no
  // serialiser.
  switch (type->genre) {
    case TypeGenre::Entier:
    case TypeGenre::CaractereLarge:
    case TypeGenre::Enumeration: return Raw(TailleOrdinal(type->ordinal), -1);
    case TypeGenre::Flottant:
      switch (type->flottant) {
        case TypeFlottant::Single: return Creer<TSerialisateurParametreFlottant>(4, -1);
        case TypeFlottant::Double: return Creer<TSerialisateurParametreFlottant>(8, -1);
        // Floating-point kinds other than Single and Double travel as 8 raw bytes.
        default: return Raw(8, -1);
      }
    case TypeGenre::Ensemble: return Raw(TailleEnsemble(type, false), 1);
    case TypeGenre::Classe: return Creer<TSerialisateurParametreObject>();
    case TypeGenre::Enregistrement:
      // Interfaces, static arrays and TGUID share this kind with plain records, so they must be
      // recognised before the field-by-field case. A TGUID goes as one block of 16 bytes aligned
      // on 4.
      if (const TInfosInterface* interface = InfosInterfaceDeType(type))
        return Creer<TSerialisateurParametreInterface>(interface->guid);
      if (const TInfosTableauStatique* tableau = InfosTableauStatique(type))
        return SerialisateurTableauStatique(type, *tableau, interdits, chemin);
      if (type == InfosTypeDe<TGUID>()) return Raw(16, 4);
      return SerialisateurRecord(type, interdits, chemin);
    case TypeGenre::Int64: return Raw(8, -1);
    case TypeGenre::TableauDynamique: {
      if (!type->element) return nullptr;
      IPtr<ISerialisateurParametre> element = Serialisateur(type->element, interdits, chemin);
      if (!element) return nullptr;
      auto* tableau = Creer<TSerialisateurParametreTableauDynamique>();
      // Held by a counted pointer before the element serialiser is attached, so that an exception
      // there still releases it.
      IPtr<ISerialisateurParametre> resultat(tableau);
      tableau->SetSerialisateurElements(element.get());
      return resultat;
    }
    case TypeGenre::Chaine: return Creer<TSerialisateurParametreString>();
    case TypeGenre::ReferenceClasse: return nullptr;
  }
  return nullptr;
}

IPtr<ISerialisateurParametre> Serialisateur(const TInfosType* type, const TListeTypesInterdits& interdits,
                                            TChemin& chemin) {
  if (!type) return nullptr;
  if (std::find(interdits.begin(), interdits.end(), type) != interdits.end()) throw Exception(STypeInterdit);
  // For a record A holding a dynamic array of A, the path is A, then the array, and meeting A
  // again throws. Two sibling fields of the same type are accepted, because the first has left the
  // path by the time the second is described.
  if (std::find(chemin.begin(), chemin.end(), type) != chemin.end())
    throw Exception(STypeContenantLuiMeme, {Texte(type->nom)});
  chemin.push_back(type);
  IPtr<ISerialisateurParametre> resultat = SerialisateurSelonGenre(type, interdits, chemin);
  // A throw skips this removal, which does no harm: the path is local to SerialisateurDeType and
  // goes with it.
  chemin.pop_back();
  return resultat;
}

TypeModesParametre ModesAPriori(uint8_t drapeaux, const TInfosType* type) {
  using enum TypeModeParametre;
  if (drapeaux == 0) return {mpEntrant};
  // An exact comparison, unlike the bit tests below: dpAdresse combined with another flag is
  // decided by that other flag. As dpVar is tested before dpConst, it wins when both are set.
  if (drapeaux == dpAdresse) return {mpEntrant, mpSortant};
  if (drapeaux & dpVar) return {mpEntrant, mpSortant, mpParReference};
  if (drapeaux & dpConst) {
    if ((drapeaux & dpTableauOuvert) || (type && type->genre == TypeGenre::Flottant)) return {mpEntrant};
    return {mpEntrant, mpParReference};
  }
  if (drapeaux & dpOut) return {mpSortant, mpParReference};
  return {};
}

// The methods that the description lists after the root's three: those of
// the ancestors that carry method information, root side first, then the
// interface's own.
std::vector<const TInfosMethode*> Methodes(const TInfosInterface* infos) {
  std::vector<const TInfosInterface*> lignee;
  // Collected from the interface up to its root, then walked backwards below, so that inherited
  // methods come first.
  for (const TInfosInterface* i = infos; i; i = i->Parent()) lignee.push_back(i);
  std::vector<const TInfosMethode*> methodes;
  for (auto i = lignee.rbegin(); i != lignee.rend(); ++i) {
    // An ancestor without method information is skipped whole and takes no slot in the
    // description.
    if (!(*i)->avecInfosMethodes) continue;
    for (const TInfosMethode& m : (*i)->methodes) methodes.push_back(&m);
  }
  return methodes;
}

// Names the method as the interface's qualified name, a dot and the method name, so that the
// message points at the contract to change.
void VerifierSerialisateur(const TInfosInterface* infos, const TInfoMethodeServiceInvocable* methode,
                           const TInfoParametreServiceInvocable* parametre) {
  if (parametre->Serialisateur()) return;
  throw Exception(SParametreNonTransmissible, {infos->NomQualifie() + u'.' + methode->Nom(), parametre->Nom()});
}

}  // namespace

TInfoServiceInvocableAuto::TInfoServiceInvocableAuto(const TInfosInterface* infos) {
  SetGuidService(infos->guid);
  SetNomService(Texte(infos->nom));
  SetAutorisationsSpeciales(infos->autorisations);
  if (!infos->avecInfosMethodes) throw Exception(SInterfaceSansRTTI, {infos->NomQualifie()});
  const std::vector<const TInfosMethode*> methodes = Methodes(infos);
  // Three slots are reserved for the root's methods, so the method at index i of the list sits in
  // slot i + 3.
  SetNombreMethodes(static_cast<int32_t>(methodes.size()) + 3);
  GetMethode(0)->SetNom(QStringLiteral("QueryInterface"));
  GetMethode(1)->SetNom(QStringLiteral("_AddRef"));
  GetMethode(2)->SetNom(QStringLiteral("_Release"));
  for (size_t i = 0; i < methodes.size(); ++i) {
    const TInfosMethode& m = *methodes[i];
    TInfoMethodeServiceInvocable* methode = GetMethode(static_cast<int32_t>(i) + 3);
    methode->SetNom(Texte(m.nom));
    methode->SetAutorisationsSpeciales(m.autorisations);
    const bool avecResultat = m.resultat != nullptr;
    methode->SetAvecValeurRetour(avecResultat);
    // The result counts as a parameter and takes index 0: a function with two arguments gets three
    // entries, its arguments at 1 and 2.
    const auto nombre = static_cast<int32_t>(m.parametres.size()) + (avecResultat ? 1 : 0);
    if (nombre > 0) methode->CreerInfoParametres(nombre);
    int32_t indice = 0;
    // Declared as dpOut, the result starts as an output by reference; CalculerDisposition drops
    // the reference when the value comes back in a register.
    if (avecResultat)
      InitialiserParametre(methode->GetParametre(indice++), QStringLiteral("Result"), dpOut, m.resultat);
    for (const TInfosParametreMethode& p : m.parametres)
      InitialiserParametre(methode->GetParametre(indice++), Texte(p.nom), p.drapeaux, p.type);
    // Must come before the layout, which asks the serialisers for their sizes without testing for
    // null.
    for (int32_t j = 0; j < methode->NbParametres(); ++j)
      VerifierSerialisateur(infos, methode, methode->GetParametre(j));
    methode->CalculerDisposition();
  }
}

// Each call starts an empty path, so self-containment is judged from this type downwards.
IPtr<ISerialisateurParametre> SerialisateurDeType(const TInfosType* type, const TListeTypesInterdits& typesInterdits) {
  TChemin chemin;
  return Serialisateur(type, typesInterdits, chemin);
}

IPtr<ISerialisateurParametre> SerialisateurDeTableauOuvert(const TInfosType* element) {
  IPtr<ISerialisateurParametre> s = SerialisateurDeType(element, {});
  if (!s) return nullptr;
  auto* ouvert = Creer<TSerialisateurParametreTableauOuvert>();
  IPtr<ISerialisateurParametre> resultat(ouvert);
  ouvert->SetSerialisateurElements(s.get());
  return resultat;
}

void InitialiserParametre(TInfoParametreServiceInvocable* parametre, const QString& nom, uint8_t drapeaux,
                          const TInfosType* type) {
  parametre->SetNom(nom);
  // With dpTableauOuvert, type is the element type and not an array type. A null serialiser is
  // stored as it is; the caller decides whether to refuse it.
  IPtr<ISerialisateurParametre> s =
      (drapeaux & dpTableauOuvert) ? SerialisateurDeTableauOuvert(type) : SerialisateurDeType(type, {});
  parametre->SetSerialisateur(s.get());
  TypeModesParametre modes = ModesAPriori(drapeaux, type);
  if (type && type->genre == TypeGenre::Ensemble) modes.Inclure(TypeModeParametre::mpRegles32En64);
  parametre->SetModesAPriori(modes);
}

TypeInfoEnregistrement LireInfoEnregistrement(const TInfosType* typeRecord) {
  TypeInfoEnregistrement infos;
  infos.TailleTotale = typeRecord->taille;
  for (const TInfosChamp& c : typeRecord->champs) infos.InfoChamps.push_back({c.type, c.offset, Texte(c.nom)});
  return infos;
}

}  // namespace orvane
