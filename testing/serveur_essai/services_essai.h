// The test server's services beside the echo: one method per kind of
// parameter (IEssaiProxies, and IEssaiProgression for the progress factory),
// raising services (IExceptionsEssai) and the service that hands a
// connection secret (IEssaiSecret), and the one that sends the scenario's
// notices (IAvisEssai). All but the secret's Echo and the notices go under
// the link's fixed key, before any login.
//
//   Creer<TServiceParametresEssai>(&proxies);   // one line each in the table
//   // then the server attaches itself (IServiceServeurEssai::Attacher)
//
// A service that needs the server (its interlocutor, its scenario) answers
// IServiceServeurEssai; the server attaches itself once the table's
// services are registered. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/contrats/essai_proxies_contrat.h"
#include "testing/contrats/essai_secret_contrat.h"
#include "testing/serveur_essai/services_essai_contrat.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>

class QTimer;

namespace orvane::test {

class TServeurEssai;

class IServiceServeurEssai : public virtual IInterface {
 public:
  OV_INTERFACE(IServiceServeurEssai, IInterface, "{B5275AAC-C6EC-4D5A-A093-699A24D2F4D5}")
  // The server outlives its services: they go with its interlocutor's list.
  virtual void Attacher(TServeurEssai* serveur) = 0;
};

// The base of the services that reach their server, attached to it once
// read back under its interlocutor.
class TServiceAttacheServeurEssai : public TServiceInvocable, public IServiceServeurEssai {
 public:
  using TServiceInvocable::TServiceInvocable;
  void Attacher(TServeurEssai* serveur) override { FServeur = serveur; }

 protected:
  // None until attached.
  TServeurEssai* Serveur() const { return FServeur; }
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TServeurEssai* FServeur = nullptr;
};

// Every kind of parameter: what it is sent comes back changed in a known way
// (see CasAllerRetourEssai of the communication tests). Rappeler calls the
// lent object back Nombre times and lets it go, which ends the callback on
// the caller: during the call, or, with the scenario's "rappel_differe_ms",
// after the answer, one step every that many milliseconds. Decaler's
// moments travel as tick counts; Attendre cannot be interrupted. Progresser
// shows one progress through the caller's lent factory and ends it.
class TServiceParametresEssai : public TServiceAttacheServeurEssai, public IEssaiProxies, public IEssaiProgression {
 public:
  explicit TServiceParametresEssai(TListeProxiesServicesInvocables* liste);
  ~TServiceParametresEssai() override;

  void Vide() override {}
  double Calculer(int32_t a, double b) override { return a * b; }
  void Lire(QString& texte, TPoint& point) override;
  void Modifier(int32_t& valeur, QString& texte) override;
  TPoint Deplacer(const TPoint& point) override;
  TEntiers Longueurs(const TPoints& points) override;
  int32_t Additionner(std::span<const int32_t> valeurs) override;
  IPtr<IEssaiAncetre> Relayer(IEssaiAncetre* cible) override;
  void Rappeler(IEssaiRappel* rappel, int32_t nombre) override;
  int64_t Decaler(int64_t echeance) override { return echeance + 1000; }
  void Echouer(const QString& texte) override;
  QString Echo(const QString& texte) override { return texte; }
  void Attendre() override {}
  void Proteger() override {}

  void Progresser(IFabriqueProgression* fabrique, const QString& titre, int32_t etapes) override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  struct RappelDiffere {
    IPtr<IEssaiRappel> rappel;
    int32_t numero = 0;
    int32_t nombre = 0;
  };
  void RappelerDifferes();

  std::deque<RappelDiffere> FRappels;
  std::unique_ptr<QTimer> FMinuterie;
};

// Each method raises what its name says, with the text given.
class TServiceExceptionsEssai : public TServiceInvocable, public IExceptionsEssai {
 public:
  using TServiceInvocable::TServiceInvocable;

  void LeverSerialisable(const QString& texte, int32_t code) override;
  void LeverDeconnexion(const QString& texte, TypeModeDeconnexionApplicatif mode) override;
  void LeverSimple(const QString& texte) override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Ouvrir, under the fixed key, makes a new random secret, sets it on the
// server's end of the caller's channel and hands it over; from then on the
// channel's messages without 0x100, Echo's among them, go under the
// connection cipher. The secret is never logged.
class TServiceSecretEssai : public TServiceAttacheServeurEssai, public IEssaiSecret {
 public:
  using TServiceAttacheServeurEssai::TServiceAttacheServeurEssai;

  QString Ouvrir() override;
  QString Echo(const QString& texte) override { return texte; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Envoyer sends the scenario's notices to the caller (TServeurEssai::EnvoyerAvis).
class TServiceAvisEssai : public TServiceAttacheServeurEssai, public IAvisEssai {
 public:
  using TServiceAttacheServeurEssai::TServiceAttacheServeurEssai;

  void Envoyer() override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane::test
