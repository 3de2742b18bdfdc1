/*
 * Simulates the generation of hosting files in the scenario's confined folder tree.
 * GenererFichiers checks the request, resolves and if need be creates the folder, looks for
 * existing files, and only then writes. The log entry is built up along the way and written at the
 * end with either a status or the text of the refusal.
 */
#include "testing/serveur_essai/service_hebergement_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/serveur_essai/service_fichier_base_essai.h"

#include <QJsonObject>

#include <cerrno>
#include <cstring>

namespace orvane::test {

TServiceHebergementServeurEssai::TServiceHebergementServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                 const TScenarioEssai& scenario)
    : TServiceInvocable(proxies),
      FArbre(ArbreServeurEssai(scenario)),
      FResoudre(ResolutionCheminServeurEssai(proxies, scenario)),
      FScenario(scenario.hebergement),
      FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {}

// The output array is assigned only on success, so with SRG_FichiersExistants or an exception the
// caller's array is unchanged.
TypeStatutRetourGeneration TServiceHebergementServeurEssai::GenererFichiers(
    const QString& chemin, const QString& numeroHebergement, bool ecraseFichiersExistants,
    TArrayDetailFichierGenereH& arrayDetailFichierGeneresH) {
  QJsonObject appel{{u"methode"_qs, u"GenererFichiers"_qs},
                    {u"dossier"_qs, chemin},
                    {u"numero"_qs, numeroHebergement},
                    {u"ecraser"_qs, ecraseFichiersExistants}};
  // Adds the status to the entry begun above, which it captures by reference, then writes it.
  const auto noter = [this, &appel](const QString& statut) {
    appel[u"statut"_qs] = statut;
    FAppels->Noter(appel);
  };
  try {
    if (!FArbre) throw Exception(u"Le serveur n'a pas de système de fichiers."_qs);
    // The number becomes the start of each file name, so it is checked before any path is built
    // from it.
    if (numeroHebergement.isEmpty() || !plateforme::NomConfineValide(numeroHebergement))
      throw Exception(u"Le n° d'hébergement « %1 » est incorrect."_qs.arg(numeroHebergement));
    const QStringList dossier = FResoudre(chemin);
    if (dossier.isEmpty()) throw Exception(u"« %1 » n'est pas un dossier."_qs.arg(chemin));
    plateforme::TypeEntreeConfinee e;
    // Failure to read the attributes is taken to mean that the folder is missing. An existing
    // entry must be a real folder: a link is refused just as a file is.
    if (!FArbre->Attributs(dossier, e)) {
      if (!FArbre->CreerDossier(dossier))
        throw Exception(
            u"Création du dossier « %1 » impossible : %2"_qs.arg(chemin, QString::fromLocal8Bit(std::strerror(errno))));
    } else if (!e.dossier || e.lien) {
      throw Exception(u"« %1 » n'est pas un dossier."_qs.arg(chemin));
    }
    TArrayDetailFichierGenereH details;
    bool existants = false;
    // All names are checked before the first write, so one existing file is enough to leave the
    // others unwritten too. Number "H123" gives "H123.HPhotos" first.
    for (int32_t i = 0; i < kNombreGenresFichierHebergement; ++i) {
      details.Details[size_t(i)].NomFichier = numeroHebergement + QString::fromUtf16(kExtensionsHebergementEssai[i]);
      details.Details[size_t(i)].NombreElements = FScenario.elements[size_t(i)];
      plateforme::TypeEntreeConfinee f;
      if (FArbre->Attributs(dossier + QStringList{details.Details[size_t(i)].NomFichier}, f)) existants = true;
    }
    if (existants && !ecraseFichiersExistants) {
      noter(u"SRG_FichiersExistants"_qs);
      return TypeStatutRetourGeneration::SRG_FichiersExistants;
    }
    // The content is the count as decimal text: 12 elements give a file holding "12".
    for (const TypeDetailFichierGenereH& d : details.Details)
      if (!FArbre->Ecrire(dossier + QStringList{d.NomFichier}, QByteArray::number(d.NombreElements)))
        throw Exception(u"Écriture du fichier « %1 » impossible : %2"_qs.arg(
            d.NomFichier, QString::fromLocal8Bit(std::strerror(errno))));
    arrayDetailFichierGeneresH = details;
    noter(u"SRG_OK"_qs);
    return TypeStatutRetourGeneration::SRG_OK;
  } catch (const Exception& e) {
    // The entry lives outside the try block so that a refusal can be logged with the request's
    // values; the same exception then goes on to the caller.
    appel[u"refus"_qs] = e.Message();
    FAppels->Noter(appel);
    throw;
  }
}

void TServiceHebergementServeurEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASGestionHebergement>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

bool TServiceHebergementServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASGestionHebergement>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

}  // namespace orvane::test
