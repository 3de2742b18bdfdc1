// The annex data of the calls between the console and a server: the login
// token and the user's languages, written into each call sent and read from
// each call served by three managers (the token's, the languages', and a
// composite that chains others), and the remembered login token of the console.
//
// The console remembers its token in a TMemorisationJetonLogin, which it
// offers on its connection through a TContexteSerialisationMemorisationJeton:
// the token manager read from the server finds it there. A serving side
// gives its manager the session manager instead, in which the token names a
// session.
//
//   IPtr<TGestionDonneesAnnexesComposee> g = TGestionDonneesAnnexesComposee::Creer(
//       {TGestionDonneesAnnexesJetonsLogin::Creer(gestionSessions), TGestionDonneesAnnexesPreferencesLinguistiques::Creer()});
//   g->EcrireDonneesAnnexes(formateur, autorisations);                 // token, then languages
//   IPtr<ITransactionBackendServices> t = g->LireDonneesAnnexes(formateur, autorisations);
//
// Everything here runs on the thread that sends or serves the calls.
#pragma once

#include "communication/services/autorisations_message.h"
#include "contrats/gestion_donnees_annexes.h"
#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/contexte_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "sessions/gestion_sessions_utilisateurs.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SAccesInterditNonAuthentifie, "L'accès est interdit aux utilisateurs non authentifiés.");
OV_TEXTE_RESSOURCE(SDonneesAnnexesIncorrectes, "Les données annexes de l'appel sont incorrectes.");
OV_TEXTE_RESSOURCE(SInvocationPourSession, "Invocation de service pour la session %s");

// The authorisation bits of a call that the managers test. The word they get
// is the flag word of the message that carries the call (TAutorisation), so
// three of these are bits that the interlocutors name otherwise, on purpose:
// a notification goes to every image on behalf of no session; a call under the
// fixed key (the contracts' 0x100) comes before any connection secret, so
// before any login; a call marked for the connection's secret comes before the
// login too.
inline constexpr TAutorisation kAutorisationSansDonneesAnnexes = TAutorisation{0x10};
inline constexpr TAutorisation kAutorisationSansJeton = TAutorisation{0x100};
inline constexpr TAutorisation kAutorisationSansJetonBis = TAutorisation{0x800000};
static_assert(kAutorisationSansDonneesAnnexes == TAutorisation::Notification);
static_assert(kAutorisationSansJeton == TAutorisation::ChiffrementCleFixe);
static_assert(kAutorisationSansJetonBis == TAutorisation::SecretConnexion);
// Read by the token manager alone.
inline constexpr TAutorisation kAutorisationSansVerificationCompte = TAutorisation{0x20000};

// What a server knows of an account's safety, held in a session's permanent
// extensions; a call served under a session whose account is refused is not
// served. Only the operation that check asks is declared.
class IGestionSecurisationCompteServeur : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionSecurisationCompteServeur, IInterface, "{59EB816C-3A10-4683-80D3-A209BC038500}")
  // False when the session's account may no longer be served.
  virtual bool AccesCompteAutorise() = 0;
};

// The name under which the token memory is offered in a serialisation context.
inline constexpr char16_t kNomMemorisationJetonLogin[] = u"MemorisationJetonLogin";

// The login token the console holds for one server; all zero when the user
// is not logged in. Held in memory only.
class IMemorisationJetonLogin : public virtual IInterface {
 public:
  OV_INTERFACE(IMemorisationJetonLogin, IInterface, "{690DE134-E4B5-423C-9150-6E3A5312E08A}")
  virtual void SetJeton(const TGUID& jeton) = 0;
  // Sets the token to all zero.
  virtual void OublierJeton() = 0;
  virtual TGUID GetJeton() = 0;
};

// Self-freeing.
class TMemorisationJetonLogin : public TObjetInterfacable, public IMemorisationJetonLogin {
 public:
  TMemorisationJetonLogin() : TObjetInterfacable(true) {}
  void SetJeton(const TGUID& jeton) override { jeton_ = jeton; }
  void OublierJeton() override { jeton_ = TGUID{}; }
  TGUID GetJeton() override { return jeton_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGUID jeton_;
};

// A context offering the token memory under "MemorisationJetonLogin".
class TContexteSerialisationMemorisationJeton : public TContexteSerialisation {
 public:
  explicit TContexteSerialisationMemorisationJeton(IMemorisationJetonLogin* memorisation);
};

using TypeGestionsDonneesAnnexes = std::vector<IPtr<IGestionDonneesAnnexes>>;
using TypeTransactionsBackendServices = std::vector<IPtr<ITransactionBackendServices>>;

// The login token of each call: written from the token memory (console), or
// read and served under the session it names (serving side). Its serialised
// form is that of TObjetSerialisable alone.
class TGestionDonneesAnnexesJetonsLogin : public TObjetSerialisable, public IGestionDonneesAnnexes {
  OV_CLASSE_SERIALISABLE(TGestionDonneesAnnexesJetonsLogin, TObjetSerialisable, "TGESTIONDONNEESANNEXESJETONSLOGIN")
  explicit TGestionDonneesAnnexesJetonsLogin(bool liberationAuto);
  // A serving side's manager: the token names a session of gestionSessions.
  static IPtr<TGestionDonneesAnnexesJetonsLogin> Creer(IGestionSessionsUtilisateurs* gestionSessions);
  // A manager over a token memory.
  static IPtr<TGestionDonneesAnnexesJetonsLogin> Creer(IMemorisationJetonLogin* memorisation);

  // Reads nothing of its own; takes the token memory from the reading
  // context, else from the application's registry (raising "Extension non
  // recensée %s" when none is registered).
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // Raises SAccesInterditNonAuthentifie for an all-zero token.
  void EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override;
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override;

  // Whether the transactions check the account (serving side): a session
  // whose IGestionSecurisationCompteServeur refuses it raises
  // SAccesInterditNonAuthentifie, unless the call's bits skip the check.
  // False once read.
  bool VerificationCompte = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IGestionSessionsUtilisateurs> gestionSessions_;
  IPtr<IMemorisationJetonLogin> memorisation_;
};

// The user's preferred languages: a 32-bit count, then each language as a
// 16-bit word; served with them as the thread's languages.
class TGestionDonneesAnnexesPreferencesLinguistiques : public TObjetSerialisable, public IGestionDonneesAnnexes {
  OV_CLASSE_SERIALISABLE(TGestionDonneesAnnexesPreferencesLinguistiques, TObjetSerialisable,
                         "TGESTIONDONNEESANNEXESPREFERENCESLINGUISTIQUES")
  explicit TGestionDonneesAnnexesPreferencesLinguistiques(bool liberationAuto);
  static IPtr<TGestionDonneesAnnexesPreferencesLinguistiques> Creer();

  void EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override;
  // Raises SDonneesAnnexesIncorrectes for a count the bytes left cannot hold.
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Chains managers: each writes and reads its part in order. Serialised as a
// count byte, then each manager as an object: at most 255 managers.
class TGestionDonneesAnnexesComposee : public TObjetSerialisable, public IGestionDonneesAnnexes {
  OV_CLASSE_SERIALISABLE(TGestionDonneesAnnexesComposee, TObjetSerialisable, "TGESTIONDONNEESANNEXESCOMPOSEE")
  explicit TGestionDonneesAnnexesComposee(bool liberationAuto);
  static IPtr<TGestionDonneesAnnexesComposee> Creer(TypeGestionsDonneesAnnexes gestions);

  const TypeGestionsDonneesAnnexes& Gestions() const { return gestions_; }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  void EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override;
  // Nil when no manager gives a transaction; the one transaction itself; a
  // composite transaction over several, in order.
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeGestionsDonneesAnnexes gestions_;
};

// Begins its transactions in order and ends them in reverse order; when one
// fails to begin, ends those begun, in reverse order, and raises.
class TTransactionBackendServicesComposee : public TObjetInterfacable, public ITransactionBackendServices {
 public:
  explicit TTransactionBackendServicesComposee(TypeTransactionsBackendServices transactions);
  void Debuter(QStringList* trace) override;
  void Terminer() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Ends those begun, in reverse order; the first failure, once all are ended.
  std::exception_ptr TerminerDebutees();

  TypeTransactionsBackendServices transactions_;
  size_t debutees_ = 0;
};

// Declares the three managers' classes to the meta-information catalogue.
void DeclarerMetaInfosDonneesAnnexesSession();

}  // namespace orvane
