// What the server journal page (TFrameJournalDesEvenementsAS) needs without
// its widgets: the server's journal as a source of the event journal viewer,
// read through the journal service of the server's interlocutor of the
// page's kinds, and the server's error-report setting that its box shows.
//
//   auto* source = Creer<TSourceJournalEvenementsAS>(modele, 2);
//   source->SetSurActualisation([frame] { frame->Actualiser(); });
//   modele->AbonnerActualisation(source, false);    // the page's life long
//   std::optional<bool> auto_ = source->LireConfigRapportErreur();
//
// A journal text that is not XML raises the source's clear error (see
// TSourceJournalServiceServeur) and is kept for the page to show instead of
// an empty list. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "console/journal_evenements/source_journal_service_serveur.h"
#include "contrats/source_journal_evenements.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

class TGestionServeurAdministre;

OV_TEXTE_RESSOURCE(SConnexionInterrompue, "Connexion interrompue");

// The kinds of the interlocutor that serves the journal of a product-family server.
inline constexpr int32_t kMasqueInterlocuteurJournalAS = 2;

class TSourceJournalEvenementsAS : public TObjetInterfacable, public ISourceJournalEvenements, public IActualisable {
 public:
  // Holds the server without counting it (it outlives its pages). Frees
  // itself at its last release.
  TSourceJournalEvenementsAS(TGestionServeurAdministre* serveur, int32_t masque);

  // Through the interlocutor whose kinds share a bit with the mask; no
  // document without it or without its journal service. The error of a
  // call that raises is kept (ErreurSource) and raised again.
  TDocumentDom JournalEvenements(const QStringList& categories, int32_t indiceJournal) override;
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;
  // The error of the last call when it raised; empty otherwise.
  const QString& ErreurSource() const { return FErreurSource; }

  // The refresh of the server's refresh service: the page's.
  void Actualiser() override;
  void SetSurActualisation(std::function<void()> surActualisation) { FSurActualisation = std::move(surActualisation); }

  // The server's setting; nothing when the server does not offer its
  // administration service.
  std::optional<bool> LireConfigRapportErreur();
  // Sends the setting; any error shows "Connexion interrompue" as
  // information. False when the setting was not sent.
  bool EcrireConfigRapportErreur(bool activeAuto);

  int32_t Masque() const { return FMasque; }
  TGestionServeurAdministre* Serveur() const { return FServeur; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  template <class F>
  TDocumentDom Demander(F demande);

  TGestionServeurAdministre* FServeur;
  int32_t FMasque;
  // Kept while its proxies are used.
  IPtr<IInterlocuteur> FInterlocuteur;
  IPtr<TSourceJournalServiceServeur> FSource;
  QString FErreurSource;
  std::function<void()> FSurActualisation;
};

}  // namespace orvane
