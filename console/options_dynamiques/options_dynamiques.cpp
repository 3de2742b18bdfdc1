#include "console/options_dynamiques/options_dynamiques.h"

#include "foundation/base/exceptions.h"
#include "platform/dom_xml.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/xml/exception_dom.h"

#include <utility>

namespace orvane {

QString FluxXMLOptionsDynamiques(const TypeListeWrappers& AWrappers, bool AInitialiser) {
  const TDocumentDom document = TDocumentDom::Creer();
  const TNoeudDom racine = VerifierDom(document.appendChild(document.createElement(u"root"_qs)));
  for (TOptionsWrapper* wrapper : AWrappers) {
    const TNoeudDom element = VerifierDom(racine.appendChild(document.createElement(u"optionsdyn"_qs)));
    VerifierDom(element.setAttribute(u"nom"_qs, wrapper->NomOptions()));
    if (AInitialiser) {
      wrapper->Initialiser();
    } else {
      wrapper->Valider();
    }
    wrapper->ToXmlNode(element);
  }
  return document.xml();
}

TEditionOptionsDynamiquesServeur::TEditionOptionsDynamiquesServeur(
    std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers)
    : FWrappers(std::move(AWrappers)) {
  for (const auto& w : FWrappers) FListe.push_back(w.get());
}

TEditionOptionsDynamiquesServeur::~TEditionOptionsDynamiquesServeur() = default;

void TEditionOptionsDynamiquesServeur::AppliquerFlux(const QString& AFlux) {
  if (AFlux.size() > kTailleMaxOptionsDynamiques) {
    throw Exception(SOptionsDynamiquesTropVolumineuses, {static_cast<long long>(kTailleMaxOptionsDynamiques)});
  }
  TDocumentDom document;
  if (!TDocumentDom::ChargerTexte(AFlux, document)) {
    throw Exception(SOptionsDynamiquesIllisibles, {DerniereErreurDom().detail});
  }
  for (TNoeudDom n = document.documentElement().firstChild(); n; n = n.nextSibling()) {
    if (n.nodeType() != TTypeNoeudDom::Element) continue;
    const QString nom = n.getAttribute(u"nom"_qs);
    for (TOptionsWrapper* wrapper : FListe) {
      if (wrapper->NomOptions() == nom) {
        wrapper->FromXMLNode(n);
        break;
      }
    }
  }
}

bool TEditionOptionsDynamiquesServeur::Executer(const TListeProxiesServicesInvocables& AProxies,
                                                IEditeurOptionsDynamiques* AEditeur) {
  const IPtr<IServiceASOptionsDynamiquesServeur> service = AProxies.GetService<IServiceASOptionsDynamiquesServeur>();
  AppliquerFlux(service->GetFluxXML());
  IPtr<IEditeurOptionsDynamiques> editeur(AEditeur);
  if (!editeur) editeur = TSingletonDictionnaireExtensions::GetExtension<IEditeurOptionsDynamiques>();
  if (!editeur->Editer(STitreOptionsDynamiques.Charger(), FListe, this)) return false;
  const QString flux = FluxXMLOptionsDynamiques(FListe, false);
  const std::vector<QString> aSauvegarder(FOptionsASauvegarder.begin(), FOptionsASauvegarder.end());
  const std::vector<QString> aSupprimer(FFichiersOptionsASupprimer.begin(), FFichiersOptionsASupprimer.end());
  service->SetFluxXML(flux, aSauvegarder, aSupprimer);
  return true;
}

void TEditionOptionsDynamiquesServeur::SauvegarderFichiers() {
  for (TOptionsWrapper* wrapper : FListe) {
    FFichiersOptionsASupprimer.removeAll(wrapper->NomOptions());
    if (!FOptionsASauvegarder.contains(wrapper->NomOptions())) FOptionsASauvegarder.append(wrapper->NomOptions());
  }
}

void TEditionOptionsDynamiquesServeur::SupprimerFichiers() {
  for (TOptionsWrapper* wrapper : FListe) {
    FOptionsASauvegarder.removeAll(wrapper->NomOptions());
    if (!FFichiersOptionsASupprimer.contains(wrapper->NomOptions())) {
      FFichiersOptionsASupprimer.append(wrapper->NomOptions());
    }
  }
}

}  // namespace orvane
