#include "mail/smtp/client_smtp.h"

#include "communication/canaux/point_dattache_client_socket.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/identification_tls.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/poste_reseau.h"
#include "mail/smtp/lignes_smtp.h"
#include "platform/systeme/horloge.h"

#include <optional>
#include <utility>

namespace orvane {

namespace {

constexpr uint16_t kPortTlsImplicite = 465;
constexpr uint16_t kPortStartTls = 587;
constexpr int kTypeSocketFlux = 1;
constexpr int kProtocoleTcp = 6;
constexpr int32_t kIdEchangeSmtp = 1;

// Bytes of a command: UTF-8 once the server speaks SMTPUTF8, ASCII before
// (a character above 127 becomes "?").
QByteArray Encoder(const QString& texte, bool utf8) {
  if (utf8) return texte.toUtf8();
  QByteArray octets = texte.toLatin1();
  if (!DemandeSmtpUtf8(texte)) return octets;
  for (char& c : octets)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return octets;
}

}  // namespace

// The sequencer's subscriber: holds the conversation's steps, sends what
// they hand out and gives them the reply lines.
class TAbonneSequenceurCommunicationClientSmtp : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  explicit TAbonneSequenceurCommunicationClientSmtp(TClientSmtp& client)
      : TObjetInterfacable(true), FClientSmtp(client), FListeTaches(client.FEtat, false) {}

  TListeTachesClientSmtp& ListeTaches() { return FListeTaches; }

  void TraiterFinInitialisation() override { FClientSmtp.FDebutAttenteReponse = TClientSmtp::Maintenant(); }
  void TraiterOuvertureCanal(TCanal canal, const QString&) override {
    FClientSmtp.FCanal = canal;
    Pomper();
  }
  void TraiterFermetureCanal(TCanal) override {
    FClientSmtp.FCanal = CanalAucun;
    FClientSmtp.FDebutAttenteReponse = 0;
    AnnulerTaches(true);
  }
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donneesParam) override;
  // A write done: the wait for the reply starts again, and a content goes on with its next block.
  void TraiterEnvoiDonnees(TCanal, int32_t) override {
    FClientSmtp.FDebutAttenteReponse = TClientSmtp::Maintenant();
    if (FClientSmtp.FEtat.ecrituresEnCours > 0) --FClientSmtp.FEtat.ecrituresEnCours;
    Pomper();
  }
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString& trace) override { FClientSmtp.Tracer(trace); }
  // The sequencer closes the channel itself after some errors: the stop is
  // asked at its next turn, never from within its own handling.
  void TraiterErreur(TCanal, const QString& erreur) override {
    FClientSmtp.SignalerErreur(erreur, false);
    FClientSmtp.FArretDiffere = true;
    FClientSmtp.FSequenceur->SignalerCommandes();
    AnnulerTaches(true);
  }

  // Acts on an interruption once, then sends what the steps hand out; with
  // nothing to send, ends a session whose TLS is over (FermerApresFinTls).
  void Pomper();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // A step asked whether it is over may still prepare its commands and
  // raise (authentication without a method): the cancellation is then
  // taken up again, that step being over, a bounded number of times.
  void AnnulerTaches(bool deconnexion);

  TClientSmtp& FClientSmtp;
  TListeTachesClientSmtp FListeTaches;
  bool FInterrompu = false;
};

// The sequencer's command object: the time-out check at each turn, an
// interruption asked from another thread, and the stop after an error of
// the sequencer.
class TParamCommandeClientSmtp : public TParamOperationOverlapped {
 public:
  explicit TParamCommandeClientSmtp(TClientSmtp& client) : FClientSmtp(client) {}
  void TraiterFinOperation(int32_t, uint32_t) override {
    if (FClientSmtp.FArretDiffere && !FClientSmtp.FFermetureCanalDemandee) {
      FClientSmtp.FFermetureCanalDemandee = true;
      FClientSmtp.FSequenceur->DemanderArret(true);
      return;
    }
    if (FClientSmtp.FInterruptionDemandee.load(std::memory_order_acquire) && FClientSmtp.FCanal != CanalAucun)
      FClientSmtp.FAbonne->Pomper();
    FClientSmtp.VerifierDelai();
  }

 private:
  TClientSmtp& FClientSmtp;
};

void TAbonneSequenceurCommunicationClientSmtp::AnnulerTaches(bool deconnexion) {
  for (int essai = 0; essai < 8; ++essai) {
    try {
      FListeTaches.Annuler(deconnexion);
      return;
    } catch (const Exception& e) {
      FClientSmtp.Tracer(SExceptionIgnoreeSmtp.Charger() + e.Message());
    }
  }
}

void TAbonneSequenceurCommunicationClientSmtp::Pomper() {
  TClientSmtp& c = FClientSmtp;
  try {
    if (!FInterrompu && c.FInterruptionDemandee.load(std::memory_order_acquire)) {
      FInterrompu = true;
      c.FInterruptionPrise = true;
      if (c.FDebutAttenteReponse != 0) c.FDebutAttenteReponse = TClientSmtp::Maintenant();
      c.SignalerErreur(c.FMessageInterruption, false);
      AnnulerTaches(false);
    }
    if (c.FFermetureCanalDemandee || c.FCanal == CanalAucun) return;
    const QString message = FListeTaches.GetMessageAEnvoyer();
    if (!message.isEmpty()) c.FEtat.Envoyer(Encoder(message, c.FEtat.capacites.smtpUtf8));
    if (c.FContexteSecurite) c.FDonneesAEnvoyer += c.FContexteSecurite->ExtraireDonneesAEnvoyer();
    if (c.FDonneesAEnvoyer.isEmpty()) {
      c.FermerApresFinTls();
      return;
    }
    c.Tracer(Format(SOctetsEmisSmtp, {static_cast<long>(c.FDonneesAEnvoyer.size())}));
    ++c.FEtat.ecrituresEnCours;
    c.FSequenceur->DemanderEnvoiDonnees(c.FCanal, std::exchange(c.FDonneesAEnvoyer, QByteArray()), kIdEchangeSmtp);
  } catch (const std::exception& e) {
    c.FDonneesAEnvoyer.clear();
    c.SignalerErreur(MessageException(e), true);
    AnnulerTaches(true);
  }
}

void TAbonneSequenceurCommunicationClientSmtp::TraiterReceptionDonnees(TCanal, QByteArray& donneesParam) {
  TClientSmtp& c = FClientSmtp;
  // Taken: without framing, bytes left in the array would come again with the next read.
  const QByteArray donnees = std::exchange(donneesParam, QByteArray());
  // The time-out covers a whole reply: bytes that end none (a line cut
  // short, continuation lines, TLS records) keep the wait they came in,
  // or start one.
  const int64_t debutAttente = c.FDebutAttenteReponse;
  if (!c.FEtat.apresQuit) c.FDebutAttenteReponse = 0;
  bool reponseFinie = false;
  c.Tracer(Format(SOctetsRecusSmtp, {static_cast<long>(donnees.size())}));
  try {
    if (c.FContexteSecurite) {
      c.FContexteSecurite->AjouterDonneesRecues(donnees);
      c.FDonneesRecues.Ajouter(c.FContexteSecurite->ExtraireDonneesRecues());
    } else {
      c.FDonneesRecues.Ajouter(donnees);
    }
  } catch (const std::exception& e) {
    c.SignalerErreur(MessageException(e), true);
    AnnulerTaches(true);
    return;
  }
  for (;;) {
    std::optional<QString> ligne;
    try {
      c.FDonneesRecues.SetUtf8(c.FEtat.capacites.smtpUtf8);
      ligne = c.FDonneesRecues.LigneSuivante();
    } catch (const Exception& e) {
      // A line past the bound: the server is not talked to any more.
      c.SignalerErreur(e.Message(), true);
      AnnulerTaches(true);
      return;
    }
    if (!ligne) break;
    if (!c.FDonneesRecues.DansUneReponse()) reponseFinie = true;
    c.Tracer(FormeVisible(*ligne, u"<< "));
    try {
      if (FListeTaches.GetTerminee())
        c.Tracer(SMessageRecuTachesTerminees.Charger());
      else
        FListeTaches.TraiterMessage(*ligne);
    } catch (const Exception& e) {
      c.SignalerErreur(e.Message(), false);
      AnnulerTaches(false);
      break;
    }
  }
  if (!c.FEtat.apresQuit && (!reponseFinie || c.FDonneesRecues.ReponseEnCours()))
    c.FDebutAttenteReponse = debutAttente != 0 ? debutAttente : TClientSmtp::Maintenant();
  // Bytes that keep coming keep the sequencer from its idle turn, where the
  // time-out is checked otherwise.
  c.VerifierDelai();
  Pomper();
}

TClientSmtp::TClientSmtp(const TypeConfigSmtp& configSmtp, ICallBackClientSmtp* callBack, bool modeDecouverteParam)
    : FCallBack(callBack) {
  FEtat.config = Dupliquer(configSmtp);
  FEtat.modeDecouverte = modeDecouverteParam;
  FEtat.callback = callBack;
  FEtat.tracer = [this](const QString& trace) { Tracer(trace); };
  FEtat.envoyer = [this](QByteArray octets) {
    if (FContexteSecurite)
      FContexteSecurite->Envoyer(octets);
    else if (FDonneesAEnvoyer.isEmpty())
      FDonneesAEnvoyer = std::move(octets);
    else
      FDonneesAEnvoyer += octets;
  };
  const QString nomMachine = NomDnsCompletPoste().toLower();
  TypeConfigSmtp& config = FEtat.config;
  if (modeDecouverteParam) {
    if (config.PortTcpServeur == kPortTlsImplicite) {
      config.SansChiffrement = false;
      config.TLSImplicite = true;
    } else if (config.PortTcpServeur == kPortStartTls) {
      config.SansChiffrement = false;
      config.TLSImplicite = false;
    }
  } else {
    Verifier(config);
  }
  FEtat.methodesAcceptees = MethodesAuthAcceptees(config, modeDecouverteParam);

  FAbonne = Creer<TAbonneSequenceurCommunicationClientSmtp>(*this);
  TListeTachesClientSmtp& liste = FAbonne->ListeTaches();
  if (!config.SansChiffrement && config.TLSImplicite) liste.Ajouter(std::make_unique<TTacheDebutTLS>(*this, false));
  liste.Ajouter(std::make_unique<TTacheAnnonceServeur>(FEtat));
  liste.Ajouter(std::make_unique<TTacheEhlo>(FEtat, nomMachine, false));
  if (!config.SansChiffrement && !config.TLSImplicite) {
    liste.Ajouter(std::make_unique<TTacheStartTls>(FEtat));
    liste.Ajouter(std::make_unique<TTacheDebutTLS>(*this, true));
    liste.Ajouter(std::make_unique<TTacheEhlo>(FEtat, nomMachine, true));
  }
  if (FEtat.methodesAcceptees.any()) liste.Ajouter(std::make_unique<TTacheAuth>(FEtat));
  if (!modeDecouverteParam) liste.Ajouter(std::make_unique<TTacheEnvoiCourriers>(FEtat));
  liste.Ajouter(std::make_unique<TTacheQuit>(FEtat));
  liste.Ajouter(std::make_unique<TTacheFinTLS>(*this));

  FPointDAttache = Creer<TPointDAttacheClientSocket>(PremiereAdresseIPv4(ResoudreServeur(config)));
  FSequenceur = std::make_unique<TSequenceurCommunication>(FPointDAttache.get(), FAbonne.get(), false);
  // The conversation keeps its own time-out on every reply, the greeting included.
  FSequenceur->SetDelaiPremiereTrame(0);
  FSequenceur->SetParamCommandes(new TParamCommandeClientSmtp(*this));
  FSequenceur->SetAttenteMax(kAttenteMaxSequenceurSmtpMs);
}

TClientSmtp::TClientSmtp(const TypeConfigSmtp& configSmtp, ICallBackClientSmtp* callBack,
                         TypeCourriersSmtp courriersParam)
    : TClientSmtp(configSmtp, callBack, false) {
  FEtat.courriers = std::move(courriersParam);
  FEtat.courriersParRappel = false;
}

TClientSmtp::~TClientSmtp() {
  if (FSequenceur) FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

void TClientSmtp::SetDelaiConnexion(int64_t millisecondes) {
  static_cast<TPointDAttacheClientSocket*>(FPointDAttache.get())->SetDelaiConnexion(millisecondes);
}

void TClientSmtp::EnvoyerTout() {
  FSequenceur->Initialiser();
  try {
    FSequenceur->Boucler();
  } catch (...) {
    FSequenceur->Finaliser();
    throw;
  }
  FSequenceur->Finaliser();
}

void TClientSmtp::DemanderInterruption(const QString& raison) {
  FMessageInterruption = Format(SEnvoiCourriersInterrompu, {raison});
  FInterruptionDemandee.store(true, std::memory_order_release);
  if (FSequenceur) FSequenceur->SignalerCommandes();
}

TypeTableauAdressesWinsock TClientSmtp::ResoudreServeur(const TypeConfigSmtp& configSmtp) {
  return ResoudreAdressesDns(configSmtp.NomServeur, QString::number(configSmtp.PortTcpServeur), 0, 0, kTypeSocketFlux,
                             kProtocoleTcp);
}

void TClientSmtp::VerifierServeur(const TypeConfigSmtp& configSmtp, bool modeDecouverte) {
  if (!modeDecouverte) Verifier(configSmtp);
  PremiereAdresseIPv4(ResoudreServeur(configSmtp));
}

int64_t TClientSmtp::Maintenant() {
  int64_t millisecondes = 0;
  plateforme::CompteurMillisecondes(millisecondes);
  // 0 means that no wait runs.
  return millisecondes == 0 ? 1 : millisecondes;
}

void TClientSmtp::Tracer(const QString& trace) const {
  if (FCallBack) FCallBack->TraiterTrace(trace);
}

void TClientSmtp::SignalerErreur(const QString& message, bool fatale) {
  if (FEtat.apresQuit)
    Tracer(SExceptionIgnoreeSmtp.Charger() + message);
  else if (FCallBack)
    FCallBack->TraiterErreur(message);
  if (fatale && !FFermetureCanalDemandee) {
    FFermetureCanalDemandee = true;
    FSequenceur->DemanderArret(true);
  }
}

void TClientSmtp::FermerApresFinTls() {
  if (FFermetureCanalDemandee || FCanal == CanalAucun || !FEtat.apresQuit || FEtat.ecrituresEnCours > 0) return;
  if (!FContexteSecurite || FContexteSecurite->Etat() != ectFerme) return;
  FFermetureCanalDemandee = true;
  FSequenceur->DemanderArret(false);
}

void TClientSmtp::VerifierDelai() {
  if (FFermetureCanalDemandee || FDebutAttenteReponse == 0) return;
  const bool courte = FEtat.apresQuit || FInterruptionPrise;
  const int64_t limite = courte ? kAttenteApresQuitMs : FEtat.config.TimeOut;
  if (Maintenant() <= FDebutAttenteReponse + limite) return;
  FFermetureCanalDemandee = true;
  if (courte)
    Tracer(SDelaiAttenteSmtpDepasse.Charger());
  else if (FCallBack)
    FCallBack->TraiterErreur(SDelaiAttenteSmtpDepasse.Charger());
  FSequenceur->DemanderArret(true);
}

TTacheDebutTLS::TTacheDebutTLS(TClientSmtp& client, bool apresStartTls)
    : TTacheClientSmtp(client.FEtat), FClientSmtp(client), FApresStartTls(apresStartTls) {}

bool TTacheDebutTLS::GetTerminee() {
  if (FTerminee) return true;
  if (FApresStartTls && !FEtat.capacites.startTls) return true;
  IContexteSecuriteTLS* contexte = FClientSmtp.FContexteSecurite.get();
  if (!contexte || contexte->Etat() != ectEtabli) return false;
  FTerminee = true;
  FEtat.chiffre = true;
  bool obsolete = false;
  FEtat.Tracer(SInfoTlsSmtp.Charger() + contexte->DescriptionConnexion(obsolete));
  if (FEtat.modeDecouverte && obsolete) {
    FClientSmtp.FAncienneVersionTls = true;
    FEtat.Tracer(SAncienneVersionTlsNegociee.Charger());
  }
  return true;
}

QString TTacheDebutTLS::GetMessageAEnvoyer() {
  if (FClientSmtp.FContexteSecurite) return {};
  // Bytes already there came in clear before the handshake: none may pass
  // for the server's once the connection is enciphered.
  if (FClairRecu || FClientSmtp.FDonneesRecues.EnAttente() > 0) throw Exception(SDonneesClairAvantTls);
  FEtat.Tracer(SNegociationTlsSmtp.Charger());
  const bool anciennesVersions = FEtat.modeDecouverte || FEtat.config.AccepterAnciennesVersionsTLS;
  FClientSmtp.FContexteSecurite = CreerContexteSecuriteTLS(
      CreerIdentificationTLSClient(FEtat.config.NomServeur, anciennesVersions, nullptr, kIndicateursRequeteClient));
  FClientSmtp.FContexteSecurite->Demarrer();
  return {};
}

TTacheFinTLS::TTacheFinTLS(TClientSmtp& client) : TTacheClientSmtp(client.FEtat), FClientSmtp(client) {}

QString TTacheFinTLS::GetMessageAEnvoyer() {
  if (FTerminee || !FClientSmtp.FContexteSecurite) return {};
  FTerminee = true;
  FEtat.Tracer(SFinTlsSmtp.Charger());
  if (FClientSmtp.FContexteSecurite->Etat() == ectEtabli) FClientSmtp.FContexteSecurite->Fermer();
  return {};
}

}  // namespace orvane
