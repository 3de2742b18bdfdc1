#include "serialisation/services_invocables/interface_generee.h"

#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/services_invocables/blocs_tableaux.h"
#include "serialisation/services_invocables/concentrateur_interface.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/info_service.h"
#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"
#include "serialisation/services_invocables/textes_services.h"
#include "serialisation/services_invocables/trame_appel.h"
#include "serialisation/typeinfo/cession_octets.h"
#include "serialisation/typeinfo/description_octets.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SInterfaceNonGeneree, "Interface non supportée");
OV_TEXTE_RESSOURCE(STypeIncompatible, "Le type %s ne correspond pas au sérialisateur de sa valeur.");

namespace {

// --- Frame forms of C++ values -------------------------------------------------
//
// A frame form built here is owned, as a container's value is: strings have
// their own handle, interfaces their own reference, dynamic arrays their own
// block. The parameter's serialiser then finalises it (FinaliserValeur).

[[noreturn]] void Incompatible(const TInfosType* type) {
  throw Exception(STypeIncompatible, {QString::fromUtf8(type->nom.data(), static_cast<qsizetype>(type->nom.size()))});
}

const uint8_t* Octets(const void* p) { return static_cast<const uint8_t*>(p); }
uint8_t* Octets(void* p) { return static_cast<uint8_t*>(p); }

void Construire(const TInfosType* type, const void* cpp, void* trame, ISerialisateurParametre* s);
void Relire(const TInfosType* type, void* cpp, const void* trame, ISerialisateurParametre* s);

// The serialiser as one of these classes, or nil: compared with each by its
// exact type first (no walk of the class graph, which a value crossing a
// frame would pay on every call), then cast for a class derived from them.
template <class Resultat, class Exacte, class... Autres>
Resultat* ParTypeExact(ISerialisateurParametre* s, const std::type_info& type) {
  if (type == typeid(Exacte)) return static_cast<Exacte*>(s);
  if constexpr (sizeof...(Autres) > 0)
    return ParTypeExact<Resultat, Autres...>(s, type);
  else
    return nullptr;
}

template <class Resultat, class... Exactes>
Resultat* Comme(ISerialisateurParametre* s) {
  if (!s) return nullptr;
  if (Resultat* trouve = ParTypeExact<Resultat, Exactes...>(s, typeid(*s))) return trouve;
  return dynamic_cast<Resultat*>(s);
}

TSerialisateurParametreRecord* CommeRecord(ISerialisateurParametre* s) {
  return Comme<TSerialisateurParametreRecord, TSerialisateurParametreRecord>(s);
}

TSerialisateurParametreTableauDynamique* CommeTableauDynamique(ISerialisateurParametre* s) {
  return Comme<TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableauDynamique>(s);
}

TSerialisateurParametreTableau* CommeTableau(ISerialisateurParametre* s) {
  return Comme<TSerialisateurParametreTableau, TSerialisateurParametreTableauDynamique,
               TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableauTailleFixe>(s);
}

// The record fields of a record serialiser matching the type's fields; nil
// for a raw serialiser of a record that holds only bytes.
TSerialisateurParametreRecord* Champs(const TInfosType* type, ISerialisateurParametre* s) {
  auto* record = CommeRecord(s);
  if (!record) return nullptr;
  if (record->InfoChamps().Nombre() != static_cast<int32_t>(type->champs.size())) Incompatible(type);
  return record;
}

// A value whose frame form is its own bytes.
bool FormeBrute(const TInfosType* type) {
  switch (type->genre) {
    case TypeGenre::Chaine:
    case TypeGenre::TableauDynamique:
    case TypeGenre::Classe:
    case TypeGenre::ReferenceClasse: return false;
    case TypeGenre::Enregistrement:
      if (type->infosInterface) return false;
      if (const TInfosTableauStatique* t = InfosTableauStatique(type)) return !t->element || FormeBrute(t->element);
      return std::all_of(type->champs.begin(), type->champs.end(),
                         [](const TInfosChamp& c) { return c.type && FormeBrute(c.type); });
    default: return true;
  }
}

void CopierOctets(const TInfosType* type, const void* source, void* destination, ISerialisateurParametre* s) {
  if (!FormeBrute(type)) Incompatible(type);
  std::memcpy(destination, source, static_cast<size_t>(std::min(type->taille, s->Taille())));
}

// Elements whose frame form is their own bytes at their own stride (numbers,
// characters, enumerations, sets): a run of them crosses as one block, as
// element-by-element copies would leave it.
bool ElementsEnBloc(const TInfosType* element, int64_t pas) {
  switch (element->genre) {
    case TypeGenre::Chaine:
    case TypeGenre::TableauDynamique:
    case TypeGenre::Classe:
    case TypeGenre::ReferenceClasse:
    case TypeGenre::Enregistrement: return false;
    default: return element->taille == pas;
  }
}

ISerialisateurParametre* SerialisateurElements(ISerialisateurParametre* s, const TInfosType* type) {
  auto* tableau = CommeTableau(s);
  if (!tableau) Incompatible(type);
  return tableau->SousParametreElements()->Serialisateur();
}

void Construire(const TInfosType* type, const void* cpp, void* trame, ISerialisateurParametre* s) {
  switch (type->genre) {
    case TypeGenre::Chaine: AffecterChaineTrame(trame, *static_cast<const QString*>(cpp)); return;
    case TypeGenre::Classe:
      if (!type->classe) Incompatible(type);
      EcrireValeurTrame(trame, type->classe->lire(cpp));
      return;
    case TypeGenre::TableauDynamique: {
      auto* dynamique = CommeTableauDynamique(s);
      if (!dynamique || !type->element || !type->tableau) Incompatible(type);
      ISerialisateurParametre* e = SerialisateurElements(s, type);
      const int64_t n = type->tableau->longueur(cpp);
      void* bloc = dynamique->AllouerTableau(n);
      EcrireValeurTrame(trame, bloc);
      if (n == 0) return;
      const uint8_t* elements = Octets(type->tableau->elementsConst(cpp));
      const int64_t pas = e->Taille();
      if (ElementsEnBloc(type->element, pas)) {
        std::memcpy(bloc, elements, static_cast<size_t>(n * pas));
        return;
      }
      for (int64_t i = 0; i < n; ++i)
        Construire(type->element, elements + i * type->element->taille, Octets(bloc) + i * pas, e);
      return;
    }
    case TypeGenre::Enregistrement: {
      if (const TInfosInterface* interface = InfosInterfaceDeType(type)) {
        AffecterInterfaceTrame(trame, interface->lireReference(cpp));
        return;
      }
      if (const TInfosTableauStatique* t = InfosTableauStatique(type); t && t->element && !FormeBrute(type)) {
        ISerialisateurParametre* e = SerialisateurElements(s, type);
        for (int32_t i = 0; i < type->taille / t->element->taille; ++i)
          Construire(t->element, Octets(cpp) + i * t->element->taille, Octets(trame) + i * e->Taille(), e);
        return;
      }
      if (TSerialisateurParametreRecord* record = Champs(type, s)) {
        for (int32_t i = 0; i < record->InfoChamps().Nombre(); ++i) {
          const TInfosChamp& c = type->champs[static_cast<size_t>(i)];
          TInfoParametreServiceInvocable* champ = record->GetChamp(i);
          Construire(c.type, Octets(cpp) + c.offset, Octets(trame) + champ->Offset(), champ->Serialisateur());
        }
        return;
      }
      CopierOctets(type, cpp, trame, s);
      return;
    }
    default: CopierOctets(type, cpp, trame, s);
  }
}

void Relire(const TInfosType* type, void* cpp, const void* trame, ISerialisateurParametre* s) {
  switch (type->genre) {
    case TypeGenre::Chaine: *static_cast<QString*>(cpp) = LireChaineTrame(trame); return;
    case TypeGenre::Classe: {
      if (!type->classe) Incompatible(type);
      auto* objet = LireValeurTrame<TObject*>(trame);
      if (!type->classe->accepte(objet)) throw EInvalidCast(STranstypageIncorrect);
      type->classe->ecrire(cpp, objet);
      return;
    }
    case TypeGenre::TableauDynamique: {
      if (!type->element || !type->tableau) Incompatible(type);
      ISerialisateurParametre* e = SerialisateurElements(s, type);
      const auto* bloc = LireValeurTrame<const uint8_t*>(trame);
      const int64_t n = TSerialisateurParametreTableauDynamique::LongueurTableau(bloc);
      type->tableau->redimensionner(cpp, n);
      if (n == 0) return;
      uint8_t* elements = Octets(type->tableau->elements(cpp));
      const int64_t pas = e->Taille();
      if (ElementsEnBloc(type->element, pas)) {
        std::memcpy(elements, bloc, static_cast<size_t>(n * pas));
        return;
      }
      for (int64_t i = 0; i < n; ++i) Relire(type->element, elements + i * type->element->taille, bloc + i * pas, e);
      return;
    }
    case TypeGenre::Enregistrement: {
      if (const TInfosInterface* interface = InfosInterfaceDeType(type)) {
        interface->ecrireReference(cpp, LireInterfaceTrame(trame));
        return;
      }
      if (const TInfosTableauStatique* t = InfosTableauStatique(type); t && t->element && !FormeBrute(type)) {
        ISerialisateurParametre* e = SerialisateurElements(s, type);
        for (int32_t i = 0; i < type->taille / t->element->taille; ++i)
          Relire(t->element, Octets(cpp) + i * t->element->taille, Octets(trame) + i * e->Taille(), e);
        return;
      }
      if (TSerialisateurParametreRecord* record = Champs(type, s)) {
        for (int32_t i = 0; i < record->InfoChamps().Nombre(); ++i) {
          const TInfosChamp& c = type->champs[static_cast<size_t>(i)];
          TInfoParametreServiceInvocable* champ = record->GetChamp(i);
          Relire(c.type, Octets(cpp) + c.offset, Octets(trame) + champ->Offset(), champ->Serialisateur());
        }
      } else {
        CopierOctets(type, trame, cpp, s);
      }
      // Fields each within their own types may still make a value that the record's type refuses.
      if (type->verifierLu) type->verifierLu(cpp);
      return;
    }
    default: CopierOctets(type, trame, cpp, s);
  }
}

// --- Byte arrays handed over --------------------------------------------------------
//
// Where a value changes hands (a var array handed over, an out-value read
// back into a local that the frame's copy would only outlive), a byte array
// and the frame's array of bytes exchange their storage, one block of the
// same layout, instead of copying the bytes; when either is shared, the
// value is copied as above.

bool OctetsCessibles(const TInfosType* type, ISerialisateurParametre* s) {
  if (type != InfosTypeDe<QByteArray>() || !CommeTableauDynamique(s)) return false;
  const int64_t pas = SerialisateurElements(s, type)->Taille();
  return pas == 1 && ElementsEnBloc(type->element, pas);
}

// Construire, the C++ value giving its storage up when it can (it is left empty then).
void ConstruireEnCedant(const TInfosType* type, void* cpp, void* trame, ISerialisateurParametre* s) {
  if (OctetsCessibles(type, s)) {
    int64_t n = 0;
    if (void* bloc = CederOctets(*static_cast<QByteArray*>(cpp), n)) {
      PoserBlocTableau(trame, bloc, n);
      return;
    }
  }
  Construire(type, cpp, trame, s);
}

// Relire, the C++ value taking the frame's storage when it can (the frame holds nil then).
void RelireEnPrenant(const TInfosType* type, void* cpp, void* trame, ISerialisateurParametre* s) {
  if (OctetsCessibles(type, s)) {
    const int64_t n = TSerialisateurParametreTableauDynamique::LongueurTableau(LireValeurTrame<void*>(trame));
    if (void* bloc = PrendreBlocTableau(trame)) {
      AdopterOctets(*static_cast<QByteArray*>(cpp), bloc, n);
      return;
    }
  }
  Relire(type, cpp, trame, s);
}

// --- Open arrays: a TypeTableauOuvert whose elements lie in a block owned here.

void ConstruireTableauOuvert(const TArgumentCpp& a, void* trame, ISerialisateurParametre* s) {
  ISerialisateurParametre* e = SerialisateurElements(s, a.type);
  const int64_t d = e->Taille();
  TypeTableauOuvert ouvert;
  ouvert.TailleMoinsUn = static_cast<int32_t>(a.nombre - 1);
  if (a.nombre > 0) {
    ouvert.PtrValeurs = new uint64_t[static_cast<size_t>((a.nombre * d + 7) / 8)]();
    if (ElementsEnBloc(a.type, d))
      std::memcpy(ouvert.PtrValeurs, a.valeur, static_cast<size_t>(a.nombre * d));
    else
      for (int64_t i = 0; i < a.nombre; ++i)
        Construire(a.type, Octets(a.valeur) + i * a.type->taille, Octets(ouvert.PtrValeurs) + i * d, e);
  }
  EcrireValeurTrame(trame, ouvert);
}

void LibererTableauOuvert(void* trame, ISerialisateurParametre* s, const TInfosType* type) {
  ISerialisateurParametre* e = SerialisateurElements(s, type);
  auto ouvert = LireValeurTrame<TypeTableauOuvert>(trame);
  if (!ouvert.PtrValeurs) return;
  // Elements of their own bytes hold nothing to release before the block goes.
  const int64_t d = e->Taille();
  if (!ElementsEnBloc(type, d))
    for (int64_t i = 0; i <= ouvert.TailleMoinsUn; ++i) e->FinaliserValeur(Octets(ouvert.PtrValeurs) + i * d, false);
  delete[] static_cast<uint64_t*>(ouvert.PtrValeurs);
  EcrireValeurTrame(trame, TypeTableauOuvert{});
}

void RelireTableauOuvert(const TArgumentCpp& a, const void* trame, ISerialisateurParametre* s) {
  ISerialisateurParametre* e = SerialisateurElements(s, a.type);
  const auto ouvert = LireValeurTrame<TypeTableauOuvert>(trame);
  const int64_t n = ouvert.PtrValeurs ? int64_t{ouvert.TailleMoinsUn} + 1 : 0;
  a.vecteur->redimensionner(a.valeur, std::max<int64_t>(n, 0));
  if (n <= 0) return;
  uint8_t* elements = Octets(a.vecteur->elements(a.valeur));
  const int64_t d = e->Taille();
  if (ElementsEnBloc(a.type, d)) {
    std::memcpy(elements, ouvert.PtrValeurs, static_cast<size_t>(n * d));
    return;
  }
  for (int64_t i = 0; i < n; ++i) Relire(a.type, elements + i * a.type->taille, Octets(ouvert.PtrValeurs) + i * d, e);
}

// A var dynamic array crosses a call by hand-over rather than by copy: the
// caller's array is emptied once the frame holds its elements, the
// dispatcher frees the frame's elements once its local holds them, and each
// side gets the value back from the other when the call ends, normally or
// not. A large array is thus never held by both ends at once.
bool ParRemise(const TInfoParametreServiceInvocable* p, const TArgumentCpp& a) {
  return a.type->genre == TypeGenre::TableauDynamique && !a.EstTableauOuvert() && a.type->tableau &&
         p->AMode(TypeModeParametre::mpParReference) && p->AMode(TypeModeParametre::mpEntrant) &&
         p->AMode(TypeModeParametre::mpSortant);
}

// An object that comes back from the call (a result or an out-parameter).
bool ObjetRendu(TInfoParametreServiceInvocable* p, const TArgumentCpp& a) {
  return a.type->genre == TypeGenre::Classe && p->AMode(TypeModeParametre::mpSortant) && !a.EstTableauOuvert();
}

// Where a proxy call's parameter lies: a by-reference parameter's own
// storage (here up to 32 bytes, on the heap beyond), the frame's slot for the
// others, the result slot for a result in register.
struct TypeLieuParametre {
  void* lieu = nullptr;
  // A var array handed over, taken back on failure.
  bool remis = false;
  alignas(16) uint64_t enPlace[4] = {};
  std::unique_ptr<uint64_t[]> tas;
};

// The objects that came back belong to the caller once handed over; when one
// is not of its declared class none is: all are freed and the call fails.
void VerifierObjetsRendus(TInfoMethodeServiceInvocable* m, std::span<const TArgumentCpp> arguments,
                          std::span<const TypeLieuParametre> lieux) {
  const auto conforme = [&](int32_t i) {
    const TArgumentCpp& a = arguments[static_cast<size_t>(i)];
    return !ObjetRendu(m->GetParametre(i), a) ||
           (a.type->classe && a.type->classe->accepte(LireValeurTrame<TObject*>(lieux[static_cast<size_t>(i)].lieu)));
  };
  bool conformes = true;
  for (int32_t i = 0; i < m->NbParametres(); ++i) conformes = conformes && conforme(i);
  if (conformes) return;
  for (int32_t i = 0; i < m->NbParametres(); ++i)
    if (ObjetRendu(m->GetParametre(i), arguments[static_cast<size_t>(i)]))
      m->GetParametre(i)->FinaliserValeur(lieux[static_cast<size_t>(i)].lieu, true);
  throw EInvalidCast(STranstypageIncorrect);
}

TInfoMethodeServiceInvocable* Methode(IInfoServiceInvocable* description, int32_t numero,
                                      std::span<const TArgumentCpp> arguments) {
  if (numero < 3 || numero >= description->GetNombreMethodes())
    throw Exception(SMethodeServiceInconnue, {description->GetNomService(), numero});
  TInfoMethodeServiceInvocable* m = description->GetMethode(numero);
  if (m->NbParametres() != static_cast<int32_t>(arguments.size()))
    throw Exception(SDescriptionIncompatible, {description->GetNomService(), m->Nom()});
  return m;
}

bool Conforme(ISerialisateurParametre* s, ISerialisateurParametre* locale);

// The class of the serialiser s descends from the class of the serialiser locale.
bool DeriveDe(ISerialisateurParametre* s, ISerialisateurParametre* locale) {
  auto* serialisable = dynamic_cast<TObjetSerialisable*>(s);
  auto* serialisableLocal = dynamic_cast<TObjetSerialisable*>(locale);
  if (!serialisable || !serialisableLocal) return false;
  const TDescripteurClasse* cible = &serialisableLocal->DescripteurClasseObjet();
  for (const TDescripteurClasse* d = &serialisable->DescripteurClasseObjet(); d; d = d->parent ? d->parent() : nullptr)
    if (d == cible || (d->nom && cible->nom && std::string_view(d->nom) == cible->nom)) return true;
  return false;
}

// The parameter p (a peer's, say) does with the caller's memory what the
// local one does: the same modes, as declared and as laid out, and a
// serialiser that conforms. A peer that turned a const value into an output,
// or an output into an input, would write into or read from memory that the
// caller did not hand over that way.
bool ParametreConforme(const TInfoParametreServiceInvocable* p, const TInfoParametreServiceInvocable* locale) {
  return p->ModesAPriori() == locale->ModesAPriori() && p->Modes() == locale->Modes() &&
         Conforme(p->Serialisateur(), locale->Serialisateur());
}

// The serialiser s (a peer's, say) handles the values that the local one
// does: the same kind, the same fields (with the same modes) and elements;
// records may be laid out differently, since values are converted field by
// field.
bool Conforme(ISerialisateurParametre* s, ISerialisateurParametre* locale) {
  if (!s || !locale) return false;
  auto* objet = dynamic_cast<TObject*>(s);
  auto* objetLocal = dynamic_cast<TObject*>(locale);
  if (!objet || !objetLocal) return false;
  if (objet->ClassName() != objetLocal->ClassName()) {
    // A kind derived from the local one that keeps its values' form (a
    // callback for an interface, a tick count for a raw value) conforms when
    // the local kind accepts it.
    return DeriveDe(s, locale) && !dynamic_cast<TSerialisateurParametreRecord*>(locale) &&
           !dynamic_cast<TSerialisateurParametreTableau*>(locale) && s->EstFlottant() == locale->EstFlottant() &&
           s->EstGere() == locale->EstGere() && locale->EstCompatible(s);
  }
  if (auto* record = dynamic_cast<TSerialisateurParametreRecord*>(locale)) {
    auto* autre = dynamic_cast<TSerialisateurParametreRecord*>(s);
    if (autre->InfoChamps().Nombre() != record->InfoChamps().Nombre()) return false;
    for (int32_t i = 0; i < record->InfoChamps().Nombre(); ++i)
      if (!ParametreConforme(autre->GetChamp(i), record->GetChamp(i))) return false;
    return true;
  }
  if (auto* tableau = dynamic_cast<TSerialisateurParametreTableau*>(locale)) {
    auto* autre = dynamic_cast<TSerialisateurParametreTableau*>(s);
    if (auto* fixe = dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(locale))
      if (dynamic_cast<TSerialisateurParametreTableauTailleFixe*>(s)->NombreElements() != fixe->NombreElements())
        return false;
    return ParametreConforme(autre->SousParametreElements(), tableau->SousParametreElements());
  }
  return locale->EstCompatible(s);
}

// Hashed: every call distributed to a generated interface looks it up.
std::unordered_map<TGUID, TInterfaceGeneree>& Registre() {
  static std::unordered_map<TGUID, TInterfaceGeneree> registre;
  return registre;
}

}  // namespace

// --- Proxies ---------------------------------------------------------------------

TMandataire::~TMandataire() = default;

TConcentrateurDInterface* TMandataire::ConcentrateurVivant() const {
  if (!concentrateur_) throw Exception(SCodeDynamiqueLibere);
  return concentrateur_;
}

int32_t TMandataire::AppelerRacine(int32_t numero, const TGUID* iid, void** objet) {
  TConcentrateurDInterface* c = ConcentrateurVivant();
  TTrameAppel trame(32);
  uint8_t* t = trame.Donnees();
  EcrireValeurTrame(t + OffsetInterfaceTrame, Interface());
  EcrireValeurTrame(t + OffsetInterfaceTrame + 8, iid);
  EcrireValeurTrame(t + OffsetInterfaceTrame + 16, objet);
  c->InvoquerMethode(numero, t);
  return static_cast<int32_t>(LireValeurTrame<int64_t>(t + OffsetResultatTrame));
}

void TMandataire::Appeler(int32_t numero, std::span<const TArgumentCpp> arguments) {
  TConcentrateurDInterface* c = ConcentrateurVivant();
  TInfoMethodeServiceInvocable* m = Methode(c->Description(), numero, arguments);
  TTrameAppel trame(m->TaillePile());
  uint8_t* t = trame.Donnees();
  EcrireValeurTrame(t + OffsetInterfaceTrame, Interface());
  const int32_t n = m->NbParametres();
  const bool resultatDansRegistre = m->ResultatDansRegistre();
  // Up to kParametresEnPlace parameters, the call allocates nothing for them.
  constexpr int32_t kParametresEnPlace = 8;
  std::array<TypeLieuParametre, kParametresEnPlace> enPlace;
  std::vector<TypeLieuParametre> auDela(static_cast<size_t>(n > kParametresEnPlace ? n : 0));
  const std::span<TypeLieuParametre> lieux =
      n > kParametresEnPlace ? std::span(auDela) : std::span(enPlace).first(static_cast<size_t>(n));
  // On failure, a var array handed over takes back what the frame holds then.
  const auto reprendre = [&] {
    for (int32_t i = 0; i < n; ++i) {
      if (!lieux[static_cast<size_t>(i)].remis) continue;
      const TArgumentCpp& a = arguments[static_cast<size_t>(i)];
      try {
        RelireEnPrenant(a.type, a.valeur, lieux[static_cast<size_t>(i)].lieu, m->GetParametre(i)->Serialisateur());
      } catch (...) {
        // The call's own failure is the one reported.
      }
    }
  };
  const auto finaliser = [&] {
    for (int32_t i = n - 1; i >= 0; --i) {
      void* lieu = lieux[static_cast<size_t>(i)].lieu;
      if (!lieu || (i == 0 && resultatDansRegistre)) continue;
      TInfoParametreServiceInvocable* p = m->GetParametre(i);
      const TArgumentCpp& a = arguments[static_cast<size_t>(i)];
      if (a.EstTableauOuvert())
        LibererTableauOuvert(lieu, p->Serialisateur(), a.type);
      else
        p->FinaliserValeur(lieu, false);
    }
  };
  try {
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = m->GetParametre(i);
      const TArgumentCpp& a = arguments[static_cast<size_t>(i)];
      TypeLieuParametre& place = lieux[static_cast<size_t>(i)];
      void*& lieu = place.lieu;
      if (i == 0 && resultatDansRegistre) {
        lieu = t + OffsetResultatTrame;
        continue;
      }
      if (p->AMode(TypeModeParametre::mpParReference)) {
        const auto mots = static_cast<size_t>(std::max(p->Taille(), 16) + 7) / 8;
        if (mots <= std::size(place.enPlace)) {
          lieu = place.enPlace;
        } else {
          place.tas.reset(new uint64_t[mots]());
          lieu = place.tas.get();
        }
        p->StockerAdresse(t, lieu);
      } else {
        lieu = t + p->Offset();
      }
      if (!p->AMode(TypeModeParametre::mpEntrant)) continue;
      if (a.EstTableauOuvert()) {
        ConstruireTableauOuvert(a, lieu, p->Serialisateur());
      } else {
        if (ParRemise(p, a)) {
          ConstruireEnCedant(a.type, a.valeur, lieu, p->Serialisateur());
          a.type->tableau->vider(a.valeur);
          place.remis = true;
        } else {
          Construire(a.type, a.valeur, lieu, p->Serialisateur());
        }
      }
    }
    c->InvoquerMethode(numero, t);
    VerifierObjetsRendus(m, arguments, lieux);
    for (int32_t i = 0; i < n; ++i) {
      TInfoParametreServiceInvocable* p = m->GetParametre(i);
      const TArgumentCpp& a = arguments[static_cast<size_t>(i)];
      // The frame's values are finalised next: an array's storage may move.
      if (p->AMode(TypeModeParametre::mpSortant) && !a.EstTableauOuvert())
        RelireEnPrenant(a.type, a.valeur, lieux[static_cast<size_t>(i)].lieu, p->Serialisateur());
    }
  } catch (...) {
    reprendre();
    finaliser();
    throw;
  }
  finaliser();
}

// --- Dispatchers -----------------------------------------------------------------

void DistribuerRacine(IInterface* cible, int32_t numero, uint8_t* trame) {
  int64_t resultat = 0;
  switch (numero) {
    case 0:
      resultat = cible->QueryInterface(*LireValeurTrame<const TGUID*>(trame + OffsetInterfaceTrame + 8),
                                       LireValeurTrame<void**>(trame + OffsetInterfaceTrame + 16));
      break;
    case 1: resultat = cible->_AddRef(); break;
    case 2: resultat = cible->_Release(); break;
    default: return;
  }
  EcrireValeurTrame(trame + OffsetResultatTrame, resultat);
}

TAppelDistribue::TAppelDistribue(IInfoServiceInvocable* description, int32_t numero, uint8_t* trame,
                                 std::span<const TArgumentCpp> arguments)
    : description_(description), numero_(numero), trame_(trame), arguments_(arguments) {
  TInfoMethodeServiceInvocable* m = Methode(description, numero, arguments);
  try {
    for (int32_t i = 0; i < m->NbParametres(); ++i) {
      TInfoParametreServiceInvocable* p = m->GetParametre(i);
      if (!p->AMode(TypeModeParametre::mpEntrant)) continue;
      const TArgumentCpp& a = arguments[static_cast<size_t>(i)];
      if (a.EstTableauOuvert()) {
        RelireTableauOuvert(a, p->AdresseValeur(trame), p->Serialisateur());
      } else {
        if (ParRemise(p, a)) {
          RelireEnPrenant(a.type, a.valeur, p->AdresseValeur(trame), p->Serialisateur());
          p->FinaliserValeur(p->AdresseValeur(trame), false);
          remis_ = true;
        } else {
          Relire(a.type, a.valeur, p->AdresseValeur(trame), p->Serialisateur());
        }
      }
    }
  } catch (...) {
    Rendre();
    throw;
  }
}

TAppelDistribue::~TAppelDistribue() {
  if (!termine_) Rendre();
}

void TAppelDistribue::Rendre() {
  if (!remis_) return;
  remis_ = false;
  TInfoMethodeServiceInvocable* m = description_->GetMethode(numero_);
  for (int32_t i = 0; i < m->NbParametres(); ++i) {
    TInfoParametreServiceInvocable* p = m->GetParametre(i);
    const TArgumentCpp& a = arguments_[static_cast<size_t>(i)];
    if (!ParRemise(p, a)) continue;
    void* lieu = p->AdresseValeur(trame_);
    // Only the arrays handed over: the frame holds nil for them.
    if (LireValeurTrame<void*>(lieu)) continue;
    try {
      ConstruireEnCedant(a.type, a.valeur, lieu, p->Serialisateur());
    } catch (...) {
      // Out of memory while failing: the frame keeps an empty array.
    }
  }
}

void TAppelDistribue::Terminer() {
  termine_ = true;
  TInfoMethodeServiceInvocable* m = description_->GetMethode(numero_);
  const bool resultatDansRegistre = m->ResultatDansRegistre();
  for (int32_t i = 0; i < m->NbParametres(); ++i) {
    TInfoParametreServiceInvocable* p = m->GetParametre(i);
    const TArgumentCpp& a = arguments_[static_cast<size_t>(i)];
    // A value passed by value cannot travel back: the reply is written from
    // the containers, which by-reference parameters alone share with the frame.
    const bool enRegistre = i == 0 && resultatDansRegistre;
    if (!p->AMode(TypeModeParametre::mpSortant) || a.EstTableauOuvert()) continue;
    if (!enRegistre && !p->AMode(TypeModeParametre::mpParReference)) continue;
    void* lieu = p->AdresseValeur(trame_);
    p->FinaliserValeur(lieu, false);
    // The C++ locals end with the call: their storage may move.
    ConstruireEnCedant(a.type, a.valeur, lieu, p->Serialisateur());
  }
}

// --- Registry --------------------------------------------------------------------

bool EnregistrerInterfaceGeneree(const TInterfaceGeneree& interface) {
  Registre()[interface.guid] = interface;
  return true;
}

const TInterfaceGeneree* InterfaceGenereeDe(const TGUID& guid) {
  const auto& registre = Registre();
  const auto i = registre.find(guid);
  return i == registre.end() ? nullptr : &i->second;
}

void DistribuerAppel(IInfoServiceInvocable* description, IInterface* cible, int32_t numero, uint8_t* trame) {
  const TInterfaceGeneree* interface = InterfaceGenereeDe(description->GetGuidService());
  if (!interface) throw EIntfCastError(SInterfaceNonGeneree);
  interface->distribuer(description, cible, numero, trame);
}

void VerifierDescriptionGeneree(IInfoServiceInvocable* description, const TInterfaceGeneree& interface) {
  IPtr<IInfoServiceInvocable> locale = Creer<TInfoServiceInvocableAuto>(interface.infos());
  const QString nom = description->GetNomService();
  if (description->GetNombreMethodes() != locale->GetNombreMethodes())
    throw Exception(SDescriptionIncompatible, {nom, QString::number(description->GetNombreMethodes())});
  for (int32_t i = 3; i < locale->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = description->GetMethode(i);
    TInfoMethodeServiceInvocable* l = locale->GetMethode(i);
    bool conforme = m->NbParametres() == l->NbParametres() && m->AvecValeurRetour() == l->AvecValeurRetour() &&
                    m->ResultatDansRegistre() == l->ResultatDansRegistre();
    for (int32_t j = 0; conforme && j < l->NbParametres(); ++j)
      conforme = ParametreConforme(m->GetParametre(j), l->GetParametre(j));
    if (!conforme) throw Exception(SDescriptionIncompatible, {nom, l->Nom()});
  }
}

}  // namespace orvane
