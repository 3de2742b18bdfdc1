/*
 * Supplies the product's side of the family model: delegation providers, the delegation page, one
 * more option wrapper and the system service's parameters. Provider makers are kept in a static
 * map by protocol and run when FournisseurDelegation is called. The service parameters are derived
 * from the server's GUID, which is validated before any name is built.
 */
#include "console/serveurs/gestion_serveur_administre_velmo.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/base/guid.h"
#include "foundation/values/methodes_mathematiques.h"

#include <map>
#include <utility>

namespace orvane {

namespace {

std::map<uint8_t, TCreationFournisseurDelegation>& CreationsFournisseurs() {
  static std::map<uint8_t, TCreationFournisseurDelegation> creations;
  return creations;
}

// Values are compared one by one, not as flags: 3, which is gdCas and gdWsFederation together, is
// refused.
bool EstGenreDelegation(uint8_t genre) { return genre == gdCas || genre == gdWsFederation || genre == gdSaml2; }

// A GUID in its registry form, and nothing else.
bool EstGUID(const QString& texte) {
  TGUID guid;
  // The length test rejects a text of another size even if the parser would accept it.
  return texte.size() == static_cast<qsizetype>(TGUID::TailleTexte) && TGUID::TryFromString(texte, guid);
}

}  // namespace

TCreationFournisseurDelegation InstallerCreationFournisseurDelegation(uint8_t genre,
                                                                      TCreationFournisseurDelegation creation) {
  if (!EstGenreDelegation(genre)) throw EArgumentException(SGenreDelegationInconnu, {int(genre)});
  // On a first installation the index operator creates an empty entry, so the returned maker is
  // empty. The check above keeps unknown protocols from creating entries.
  return std::exchange(CreationsFournisseurs()[genre], std::move(creation));
}

// For a CRC of 0xAB12 the result is " (AB12)" without an instance and " Nord (AB12)" for the
// instance "Nord". Both begin with a space.
QString SuffixeServiceVelmo(uint32_t crc, const QString& instance) {
  if (instance.isEmpty()) return Format(u" (%x)", {crc});
  return Format(u" %s (%x)", {instance, crc});
}

IPtr<IParametresServicesNT> CreerParametresServiceVelmo(IInformationApplication* identite, const QString& guid,
                                                        const QString& executable, const QString& instance) {
  if (!EstGUID(guid)) throw EArgumentException(SServeurSansGUID);
  // The CRC is taken from the text as received, not from a form rebuilt out of the parsed GUID.
  const uint32_t crc = TMethodesMathematique::Crc32_Old(guid);
  const QString nom = instance.isEmpty() ? SServiceServeurVelmo.Charger()
                                         : Format(u"%s (%s)", {SServiceServeurVelmo.Charger(), instance});
  // The parameters' title puts its own space before the suffix.
  const QString suffixe = SuffixeServiceVelmo(crc, instance).mid(1);
  return Creer<TParametresServicesNTMultiServeurInfosXFCG>(
      identite, guid, QString::fromUtf16(kRacineIdentifiantServiceVelmo), QString::fromUtf16(kRacineTitreServiceVelmo),
      nom, executable, QStringList(), TypeLoginChiffre(), TypeMotDePasseChiffre(), suffixe);
}

IPtr<IInterface> TGestionServeurAdministreServeurVelmo::FournisseurDelegation(uint8_t genre) {
  if (!EstGenreDelegation(genre)) return nullptr;
  const auto it = CreationsFournisseurs().find(genre);
  // An entry can exist and still be empty after an empty maker was installed, so both cases are
  // tested.
  if (it == CreationsFournisseurs().end() || !it->second) return nullptr;
  return it->second(this);
}

TypeWrappersOptionsDynamiques TGestionServeurAdministreServeurVelmo::OptionsDynamiquesServeur() {
  // The qualified call runs the family's version directly; an unqualified one would recurse into
  // this override.
  TypeWrappersOptionsDynamiques wrappers = TGestionServeurAdministreServeurTremline::OptionsDynamiquesServeur();
  wrappers.push_back(std::make_unique<TOptionsWrapperVelmoAS>());
  return wrappers;
}

IPtr<IInstanciateurFrameAS> TGestionServeurAdministreServeurVelmo::InstanciateurPageDelegation() {
  const TCreationInstanciateurPageDelegation& creation = CreationInstanciateurPageDelegation();
  if (!creation) return nullptr;
  TypeParametresPageDelegation parametres;
  parametres.Modele = this;
  // These are bare pointers to services the model holds, so a maker must not count on them beyond
  // the model's life.
  parametres.Attente = FAttentePages.get();
  parametres.MonsieurFiche = FMonsieurFiche.get();
  parametres.CacheImages = FCacheImages.get();
  parametres.ModesLogin = {TypeModeDeLogin::ML_ModeAdministratif, TypeModeDeLogin::ML_ModeEnseignant};
  parametres.Options = 0;
  parametres.Explication = SExplicationPageDelegation.Charger();
  return creation(parametres);
}

IPtr<IParametresServicesNT> TGestionServeurAdministreServeurVelmo::CreerParametresServiceWindows() {
  // Only a missing context is caught here. An identifier that is not a GUID raises the same
  // exception inside CreerParametresServiceVelmo. No instance is passed, so the service keeps its
  // plain name.
  if (!FContexteExecution) throw EArgumentException(SServeurSansGUID);
  return CreerParametresServiceVelmo(FInformationApplication.get(), FContexteExecution->Identifiant(),
                                     FCheminCompletExe);
}

}  // namespace orvane
