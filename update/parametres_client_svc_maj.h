// The data of the update-service client: the parameters the administrator
// sets (stored as the element "TypeParamClientSvcMajV1" of the program's
// settings file), the identity block that tells the service which program
// asks, and the product identifiers of the major-update calls. The codes of
// products, kinds and platforms are the service's vocabulary.
//
//   TypeParamClientSvcMaj p = ParamClientSvcMajInitial(persistance, ParamClientSvcMajConsole(), lancement);
//   TypeIdentiteSvcMaj id = ConstruireIdentiteSvcMaj(identite, lancement, processus);
//   RafraichirOptionsInfoMaj(id.Info, p);   // the effective options and hour
//
// Stateless; main thread only (settings files belong to it).
#pragma once

#include "application/parametres/persistance_parametres_applicatif.h"
#include "contrats/interface_client_bas_niveau_svc_maj.h"
#include "contrats/service_svc_maj_contrat.h"
#include "foundation/services_application/information_application.h"
#include "platform/systeme/dom_xml.h"
#include "update/lancement_a_distance.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvane {

// The defaults of the console and the update mode: automatic update, hour 0, update at start-up.
TypeParamClientSvcMaj ParamClientSvcMajConsole();

inline constexpr char16_t kElementParamClientSvcMaj[] = u"TypeParamClientSvcMajV1";

// Reads the element below the root over param: false when there is none.
// An attribute that does not convert keeps param's value and sets illisible.
bool LireParamClientSvcMaj(const TNoeudDom& racine, TypeParamClientSvcMaj& param, bool& illisible);
// Writes the element below the root (created when missing).
void EcrireParamClientSvcMaj(const TNoeudDom& racine, const TypeParamClientSvcMaj& param);

// Whether the account may write into a folder (the real check by default).
using TypeDroitEcriture = std::function<bool(const QString& dossier)>;

// The parameters at the client's creation: the stored ones over the
// defaults. Without a stored element, a launch from a local copy whose
// share folder the user cannot write switches the automatic update and the
// update at start-up off. The element is written when it was missing or
// held an attribute that did not convert (traced); the file is then saved.
TypeParamClientSvcMaj ParamClientSvcMajInitial(IPersistanceParametresApplicatif* persistance,
                                               const TypeParamClientSvcMaj& defauts,
                                               const TLancementADistance& lancement,
                                               const TypeDroitEcriture& droitEcriture = {});
// Writes the parameters and saves the file (a failure to save is the file's).
void SauverParamClientSvcMaj(IPersistanceParametresApplicatif* persistance, const TypeParamClientSvcMaj& param);

// The codes of the service's vocabulary; empty for a value outside the tables.
QString CodeProduitSvcMaj(TypeProduitOrvane produit);
QString SuffixePlateformeSvcMaj(TypePlateforme plateforme);
QString CodeGenreApplicationSvcMaj(TypeGenreApplicationOrvane genre);

// The facts of the running process that the identity block reports.
struct TypeProcessusSvcMaj {
  uint32_t IdProcessus = 0;
  QString Executable;
  QString LigneDeCommande;
  QString DossierCourant;
};
// The running process's own (its identifier, executable, command line as
// the system keeps it, current folder).
TypeProcessusSvcMaj ProcessusCourantSvcMaj();

// The identity block and the identifiers of the major-update calls.
struct TypeIdentiteSvcMaj {
  TypeInfoMajSvcMaj Info;
  // The product code followed by each platform suffix, the empty one first.
  TypeIdsProduitSvcMaj IdsProduit;
  // The product code followed by the suffix of the program's own platform.
  QString MeilleurIdProduit;
};
// Options and hour are left empty: RafraichirOptionsInfoMaj fills them.
// Without an identity only the process's facts are given.
TypeIdentiteSvcMaj ConstruireIdentiteSvcMaj(IInformationApplication* identite, const TLancementADistance& lancement,
                                            const TypeProcessusSvcMaj& processus);

// The effective options and hour (the parameters' when the automatic update
// is on, else none and 0) put into the block: true when either changed.
bool RafraichirOptionsInfoMaj(TypeInfoMajSvcMaj& info, const TypeParamClientSvcMaj& param);

// The byte forms of versions on the pipe.
TypeOctetsVersionSvcMaj OctetsVersionSvcMaj(const TypeVersion& version);
TypeVersion VersionDepuisOctetsSvcMaj(const TypeOctetsVersionSvcMaj& octets);

}  // namespace orvane
