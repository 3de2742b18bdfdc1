/*
 * Derives the call frame of a method from its parameters and reads or writes the method in three
 * forms: full, version 1 and trace. CalculerDisposition first settles the effective modes, then
 * gives out offsets, then sizes the argument area and fills the floating-point register mask. Both
 * reading paths run it again once the parameter list is in, because sizes and offsets are derived
 * values: the full form omits them and version 1 reads and drops them. It needs the return flag
 * and the serialisers to be set beforehand.
 */
#include "serialisation/services_invocables/info_methode.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/elements_trace.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <limits>

namespace orvane {

namespace {

using M = TypeModeParametre;

// The sizes that can be passed or returned by value in one register.
bool EstTaillePuissance(int32_t taille) { return taille == 1 || taille == 2 || taille == 4 || taille == 8; }

// The effective modes of the declared ones, where the layout starts.
TypeModesParametre ModesEffectifs(TypeModesParametre declares, int32_t taille) {
  const TypeModesParametre entrant{M::mpEntrant};
  const TypeModesParametre entrant32{M::mpEntrant, M::mpRegles32En64};
  const TypeModesParametre entrantRef{M::mpEntrant, M::mpParReference};
  const TypeModesParametre entrantRef32{M::mpEntrant, M::mpParReference, M::mpRegles32En64};
  TypeModesParametre modes = declares;
  // The tests compare whole mode sets, so a parameter that is also an output keeps its declared
  // passing. An input of 3 bytes turns into a reference, one of 4 stays by value, and one of 16
  // stays as declared. A const record of 8 bytes, declared by reference, goes by value. Under
  // mpRegles32En64, sizes 1 to 4 go by value, 3 included, while 8 bytes declared by reference stay
  // so.
  if (declares == entrant && taille < 8 && !EstTaillePuissance(taille))
    modes = entrantRef;
  else if (declares == entrant32 && taille < 8 && !(taille >= 1 && taille <= 4))
    modes = entrantRef;
  else if (declares == entrantRef && EstTaillePuissance(taille))
    modes = entrant;
  else if (declares == entrantRef32 && taille >= 1 && taille <= 4)
    modes = entrant;
  // The rule marker has served its purpose here; effective modes do not carry it.
  modes.Exclure(M::mpRegles32En64);
  return modes;
}

}  // namespace

TInfoMethodeServiceInvocable::TInfoMethodeServiceInvocable() : TObjetInterfacable(false) {}

bool TInfoMethodeServiceInvocable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSTout, IFSSerialisationGeneriqueV1, IFSPourTrace>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Needs a serialiser on parameter 0. A result of 3 bytes, or a managed one of any size, is
// returned through an address instead.
bool TInfoMethodeServiceInvocable::ResultatDansRegistre() const {
  if (!avecValeurRetour_ || parametres_.Nombre() == 0) return false;
  const TInfoParametreServiceInvocable* resultat = parametres_[0];
  return EstTaillePuissance(resultat->Taille()) && !resultat->EstGere();
}

void TInfoMethodeServiceInvocable::CalculerDisposition() {
  const int32_t nombre = parametres_.Nombre();
  // Modes come first: the offsets and the register mask below both depend on whether a parameter
  // goes by reference.
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable* p = parametres_[i];
    p->SetModes(ModesEffectifs(p->ModesAPriori(), p->Taille()));
  }

  // The first 8 bytes are the interface pointer's, so with OffsetInterfaceTrame at 24 the first
  // parameter lands at 32. The running size is 64 bits wide so that the range check sees an excess
  // before it is narrowed.
  int64_t pile = 8;
  const auto placer = [&pile](TInfoParametreServiceInvocable* p) {
    if (pile + OffsetInterfaceTrame > std::numeric_limits<int32_t>::max())
      throw ERangeError(SErreurVerificationEtendue);
    p->SetOffset(static_cast<int32_t>(pile + OffsetInterfaceTrame));
    pile += p->AMode(M::mpParReference) ? 8 : p->TailleSurPile();
  };
  const bool dansRegistre = ResultatDansRegistre();
  int32_t suivant = 0;
  if (avecValeurRetour_ && nombre > 0) {
    TInfoParametreServiceInvocable* resultat = parametres_[0];
    // A register result takes no argument slot. Its reference mode must go, or AdresseValeur would
    // read the value itself as a pointer.
    if (dansRegistre) {
      resultat->SetOffset(OffsetResultatTrame);
      if (resultat->Modes() == TypeModesParametre{M::mpSortant, M::mpParReference})
        resultat->SetModes(TypeModesParametre{M::mpSortant});
    } else {
      placer(resultat);
    }
    suivant = 1;
  }
  for (int32_t i = suivant; i < nombre; ++i) placer(parametres_[i]);

  // At least 32 bytes, then the next multiple of 16: the interface and three slots of 8 give 32, a
  // fourth slot gives 40, rounded to 48.
  pile = pile < 32 ? 32 : (pile + 15) / 16 * 16;
  if (pile > std::numeric_limits<int32_t>::max() - OffsetInterfaceTrame) throw ERangeError(SErreurVerificationEtendue);
  taillePile_ = static_cast<int32_t>(pile);
  offsetInterface_ = OffsetInterfaceTrame;

  masqueSse_ = 0;
  // Bit 0 belongs to the interface pointer, so parameters start at bit 1, and the loop ends after
  // bit 3. If X, Y and Z take one register each and X and Z are floating-point, the mask is 2 + 8
  // = 10.
  int64_t bit = 2;
  for (int32_t i = dansRegistre ? 1 : 0; i < nombre && bit <= 8; ++i) {
    const TInfoParametreServiceInvocable* p = parametres_[i];
    if (p->EstFlottant()) masqueSse_ |= static_cast<uint8_t>(bit);
    const int32_t registres = p->NombreRegistres();
    // The count is clamped because a negative or oversized shift is undefined; a shift of 8 is
    // already enough to end the loop.
    bit <<= registres < 0 ? 0 : registres > 8 ? 8 : registres;
  }
}

void TInfoMethodeServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(nom_);
  formateur->EcrireBooleen(avecValeurRetour_);
  formateur->EcrireEntier(autorisationsSpeciales_);
  parametres_.Serialiser(formateur, format);
  formateur->EcrireEntier(static_cast<int32_t>(infoCouplages_.size()));
  for (const TypeInfoCouplageParametresServiceInvocable& c : infoCouplages_) c.SerialiserTout(formateur);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  nom_ = formateur->LireChaine();
  avecValeurRetour_ = formateur->LireBooleen();
  autorisationsSpeciales_ = formateur->LireEntier();
  parametres_.Deserialiser(formateur, format);
  // Must follow the list, which supplies the serialisers, and the return flag read above.
  CalculerDisposition();
  const int32_t nombre = formateur->LireEntier();
  // Each coupling takes two counts of 4 bytes at least.
  VerifierNombreLuService(formateur, int64_t{nombre} * 8);
  infoCouplages_.clear();
  for (int32_t i = 0; i < nombre; ++i) infoCouplages_.emplaceBack().DeserialiserTout(formateur);
}

void TInfoMethodeServiceInvocable::SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(nom_);
  formateur->EcrireEntier(taillePile_);
  formateur->EcrireBooleen(ResultatDansRegistre());
  formateur->EcrireEntier(autorisationsSpeciales_);
  formateur->EcrireEntier(offsetInterface_ == 0 ? 0 : offsetInterface_ - 8);
  parametres_.Serialiser(formateur, format);
}

void TInfoMethodeServiceInvocable::DeserialiserGeneriqueV1(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  nom_ = formateur->LireChaine();
  // The derived values are still read, to keep the stream in step, then dropped.
  formateur->LireEntier();
  formateur->LireBooleen();
  autorisationsSpeciales_ = formateur->LireEntier();
  formateur->LireEntier();
  parametres_.Deserialiser(formateur, format);
  // This form does not carry the return flag, so it is recovered from the first name before the
  // layout, which depends on it.
  avecValeurRetour_ = parametres_.Nombre() > 0 && parametres_[0]->Nom() == QLatin1String("Result");
  infoCouplages_.clear();
  CalculerDisposition();
}

void TInfoMethodeServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EcrireElementChaine(formateur, "Classe", ClassName());
  EcrireElementChaine(formateur, "Nom", nom_);
  EcrireElementBooleen(formateur, "AvecValeurRetour", avecValeurRetour_);
  EcrireElementEntier(formateur, "TaillePile", taillePile_);
  EcrireElementEntier(formateur, "AutorisationsSpeciales", autorisationsSpeciales_);
  EcrireElementEntier(formateur, "OffsetInterface", offsetInterface_);
  formateur->OuvrirElementEcriture(QStringLiteral("MasqueSse"));
  formateur->EcrireByte(masqueSse_);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(QStringLiteral("Parametres"));
  parametres_.SerialiserPourTrace(formateur, format);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(QStringLiteral("InfoCouplages"));
  for (const TypeInfoCouplageParametresServiceInvocable& c : infoCouplages_) {
    formateur->OuvrirElementEcriture(QStringLiteral("InfoCouplage"));
    c.SerialiserPourTrace(formateur);
    formateur->FermerElementEcriture();
  }
  formateur->FermerElementEcriture();
}

}  // namespace orvane
