/*
 * Carries a caller's login token and languages alongside a service call, and applies them while
 * the call is served. The sender's managers write their parts one after the other; the receiver's
 * managers read them back in the same order and turn them into transactions. Reading changes no
 * session or language: Debuter saves the current state and installs the caller's, and Terminer
 * puts the saved state back. No marker separates the parts, so both sides need the same managers,
 * in the same order, and the same authorisation bits.
 */
#include "sessions/donnees_annexes_session.h"

#include "application/langues/langues_preferees.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QIODevice>

#include <utility>

namespace orvane {

namespace {

// This bit drops the languages as well as the token, as SansJeton tests it too.
bool SansDonneesAnnexes(int32_t autorisations) {
  return DrapeauxAutorisations(autorisations).testFlag(kAutorisationSansDonneesAnnexes);
}

// Any one of the three bits is enough. With 0x100 or 0x800000 the token is left out but the
// languages still travel; with 0x10 neither does.
bool SansJeton(int32_t autorisations) {
  return DrapeauxAutorisations(autorisations)
      .testAnyFlags(kAutorisationSansDonneesAnnexes | kAutorisationSansJeton | kAutorisationSansJetonBis);
}

// The most languages a call carries when the stream cannot tell its length.
constexpr int32_t kNombreMaxLangues = 4096;

// Serves a call under the token's session (serving side), or with the token
// as the memory's while the call runs.
class TTransactionBackendServicesJetonLogin : public TObjetInterfacable, public ITransactionBackendServices {
 public:
  // When both pointers are given, the token memory wins. LireDonneesAnnexes refuses to build a
  // transaction with neither, so Debuter can use the session manager without a test when there is
  // no memory.
  TTransactionBackendServicesJetonLogin(IGestionSessionsUtilisateurs* gestionSessions,
                                        IMemorisationJetonLogin* memorisation, const TGUID& jeton, bool verification)
      : TObjetInterfacable(true),
        gestionSessions_(gestionSessions),
        memorisation_(memorisation),
        jeton_(jeton),
        verificationCompte_(verification) {}

  void Debuter(QStringList* trace) override {
    // With a token memory there is no session to switch to: the account check and the trace below
    // do not apply.
    if (memorisation_) {
      jetonPrecedent_ = memorisation_->GetJeton();
      memorisation_->SetJeton(jeton_);
      return;
    }
    // Taken before the switch, as it is the state that Terminer, or a refusal below, must bring
    // back.
    etatPrecedent_ = gestionSessions_->GetEtatSessionCourante();
    const IPtr<ISessionUtilisateur> session = gestionSessions_->BasculerSurSession(jeton_, true);
    IPtr<IGestionSecurisationCompteServeur> securisation;
    // The check comes after the switch because the account's extension is looked up in the session
    // that the switch returns. It applies to sessions that hold this extension.
    if (verificationCompte_ && session && session->GetExtensionsPermanentes()->TryGetExtension(securisation) &&
        !securisation->AccesCompteAutorise()) {
      // Restored here because a transaction whose Debuter raises does not count as begun: the
      // composite will not call its Terminer.
      gestionSessions_->RestaurerEtatSessionCourante(etatPrecedent_);
      throw Exception(SAccesInterditNonAuthentifie);
    }
    // The session's identifier is its login token: only a short digest of it is traced.
    if (trace) trace->append(Format(SInvocationPourSession, {ReferenceSession(jeton_)}));
  }

  // Takes the same branch as Debuter, since memorisation_ does not change after construction. It
  // needs a Debuter that succeeded; otherwise the saved values are still the initial ones.
  void Terminer() override {
    if (memorisation_) {
      memorisation_->SetJeton(jetonPrecedent_);
    } else {
      gestionSessions_->RestaurerEtatSessionCourante(etatPrecedent_);
    }
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITransactionBackendServices>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IGestionSessionsUtilisateurs> gestionSessions_;
  IPtr<IMemorisationJetonLogin> memorisation_;
  TGUID jeton_;
  bool verificationCompte_;
  // Set by Debuter when there is a token memory; etatPrecedent_ is set in the other case.
  TGUID jetonPrecedent_;
  TypeEtatSessionCourante etatPrecedent_;
};

// Serves a call with the caller's languages as the thread's own.
class TTransactionBackendServicesPreferencesLinguistiques : public TObjetInterfacable,
                                                            public ITransactionBackendServices {
 public:
  explicit TTransactionBackendServicesPreferencesLinguistiques(TypeLangues langues)
      : TObjetInterfacable(true), langues_(std::move(langues)) {}

  void Debuter(QStringList*) override {
    // Must come before the next call, or the caller's languages would be saved in place of the
    // thread's own and would stay after Terminer.
    languesPrecedentes_ = LanguesDuThread();
    DefinirLanguesPrefereesThread(langues_);
  }
  void Terminer() override { DefinirLanguesPrefereesThread(languesPrecedentes_); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITransactionBackendServices>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TypeLangues langues_;
  TypeLangues languesPrecedentes_;
};

}  // namespace

bool TMemorisationJetonLogin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMemorisationJetonLogin>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// The name must be the one that TGestionDonneesAnnexesJetonsLogin::Deserialiser looks up, or the
// memory is not found there.
TContexteSerialisationMemorisationJeton::TContexteSerialisationMemorisationJeton(IMemorisationJetonLogin* memorisation)
    : TContexteSerialisation(nullptr) {
  SetInterfaceNommee(QString::fromUtf16(kNomMemorisationJetonLogin), memorisation);
}

// Token manager

TGestionDonneesAnnexesJetonsLogin::TGestionDonneesAnnexesJetonsLogin(bool liberationAuto)
    : TObjetSerialisable(liberationAuto) {}

IPtr<TGestionDonneesAnnexesJetonsLogin> TGestionDonneesAnnexesJetonsLogin::Creer(
    IGestionSessionsUtilisateurs* gestionSessions) {
  // The namespace is spelled out because the class's own Creer hides the general one.
  // memorisation_ stays nil, and that is what makes the manager work on sessions.
  IPtr<TGestionDonneesAnnexesJetonsLogin> g(orvane::Creer<TGestionDonneesAnnexesJetonsLogin>(true));
  g->gestionSessions_ = gestionSessions;
  return g;
}

IPtr<TGestionDonneesAnnexesJetonsLogin> TGestionDonneesAnnexesJetonsLogin::Creer(
    IMemorisationJetonLogin* memorisation) {
  IPtr<TGestionDonneesAnnexesJetonsLogin> g(orvane::Creer<TGestionDonneesAnnexesJetonsLogin>(true));
  g->memorisation_ = memorisation;
  return g;
}

// A manager that has been read works on a token memory, whatever the one that was written worked
// on: neither the memory nor the session manager is part of the serialised form.
void TGestionDonneesAnnexesJetonsLogin::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  // The flag is not in the stream either, so a serving side that wants the check must set it after
  // reading.
  VerificationCompte = false;
  IPtr<IInterface> trouvee;
  const IPtr<IContexteSerialisation> contexte = Interroger<IContexteSerialisation>(formateur->GetContexte().get());
  if (contexte && contexte->TryGetInterfaceNommee(QString::fromUtf16(kNomMemorisationJetonLogin), trouvee)) {
    memorisation_ = Interroger<IMemorisationJetonLogin>(trouvee);
  }
  // Reached with nil when the context is missing, lacks the name, or holds an object that is not a
  // token memory. A memory the manager already had is kept.
  if (!memorisation_) memorisation_ = TSingletonDictionnaireExtensions::GetExtension<IMemorisationJetonLogin>();
}

void TGestionDonneesAnnexesJetonsLogin::EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) {
  // Nothing is written, not even a null token; LireDonneesAnnexes makes the same test and so does
  // not expect one.
  if (SansJeton(autorisations)) return;
  TGUID jeton;
  if (memorisation_) {
    jeton = memorisation_->GetJeton();
  } else if (gestionSessions_) {
    // On the session side, the identifier of the current session serves as the token.
    jeton = gestionSessions_->GetEtatSessionCourante().IdSession;
  }
  // Also covers a manager with neither source, whose token stays null. Raising before the write
  // leaves no token in the stream.
  if (jeton.IsNull()) throw Exception(SAccesInterditNonAuthentifie);
  formateur->EcrireGUID(jeton);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesJetonsLogin::LireDonneesAnnexes(IFormatter* formateur,
                                                                                        int32_t autorisations) {
  if (SansJeton(autorisations)) return nullptr;
  const TGUID jeton = formateur->LireGUID();
  if (jeton.IsNull()) throw Exception(SAccesInterditNonAuthentifie);
  if (!memorisation_ && !gestionSessions_) throw Exception(SAccesInterditNonAuthentifie);
  // Needs both the property and the absence of the 0x20000 bit: with VerificationCompte true, bits
  // 0 ask for the check and bits 0x20000 skip it. The result matters to a session transaction
  // alone.
  const bool verification =
      VerificationCompte && !DrapeauxAutorisations(autorisations).testFlag(kAutorisationSansVerificationCompte);
  return IPtr<ITransactionBackendServices>(orvane::Creer<TTransactionBackendServicesJetonLogin>(
      gestionSessions_.get(), memorisation_.get(), jeton, verification));
}

bool TGestionDonneesAnnexesJetonsLogin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionDonneesAnnexes>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

// Languages manager

TGestionDonneesAnnexesPreferencesLinguistiques::TGestionDonneesAnnexesPreferencesLinguistiques(bool liberationAuto)
    : TObjetSerialisable(liberationAuto) {}

IPtr<TGestionDonneesAnnexesPreferencesLinguistiques> TGestionDonneesAnnexesPreferencesLinguistiques::Creer() {
  return IPtr<TGestionDonneesAnnexesPreferencesLinguistiques>(
      orvane::Creer<TGestionDonneesAnnexesPreferencesLinguistiques>(true));
}

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter* formateur,
                                                                          int32_t autorisations) {
  if (SansDonneesAnnexes(autorisations)) return;
  const TypeLangues langues = LanguesPrefereesThread();
  // An empty list still writes its count, 0, because the reader expects one. Two languages take 4
  // + 2 * 2 = 8 bytes.
  formateur->EcrireInteger(static_cast<int32_t>(langues.size()));
  for (const uint16_t langue : langues) formateur->EcrireWord(langue);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::LireDonneesAnnexes(
    IFormatter* formateur, int32_t autorisations) {
  if (SansDonneesAnnexes(autorisations)) return nullptr;
  const int32_t nombre = formateur->LireInteger();
  QIODevice* flux = formateur->GetFlux();
  // A sequential device cannot tell how much is left; -1 marks that case, and the fixed limit
  // alone then bounds the count.
  const int64_t restants = flux && !flux->isSequential() ? flux->size() - flux->pos() : -1;
  // Tested before the reservation, where a negative count would become a huge size. Each language
  // takes 2 bytes: a count of 3 needs 6, so it is refused with 5 left and accepted with 6. The
  // product is computed in 64 bits so that a large count cannot overflow it.
  if (nombre < 0 || nombre > kNombreMaxLangues || (restants >= 0 && int64_t{nombre} * 2 > restants)) {
    throw Exception(SDonneesAnnexesIncorrectes);
  }
  TypeLangues langues;
  langues.reserve(static_cast<size_t>(nombre));
  for (int32_t i = 0; i < nombre; ++i) langues.push_back(formateur->LireWord());
  // A count of 0 also gives a transaction, which sets an empty list for the call; nil is kept for
  // calls without annex data.
  return IPtr<ITransactionBackendServices>(
      orvane::Creer<TTransactionBackendServicesPreferencesLinguistiques>(std::move(langues)));
}

bool TGestionDonneesAnnexesPreferencesLinguistiques::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionDonneesAnnexes>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

// Composite manager

TGestionDonneesAnnexesComposee::TGestionDonneesAnnexesComposee(bool liberationAuto)
    : TObjetSerialisable(liberationAuto) {}

IPtr<TGestionDonneesAnnexesComposee> TGestionDonneesAnnexesComposee::Creer(TypeGestionsDonneesAnnexes gestions) {
  // Serialiser writes the count in one byte, where 256 would become 0 and the reader would find no
  // manager.
  if (gestions.size() > 255) throw Exception(SDonneesAnnexesIncorrectes);
  IPtr<TGestionDonneesAnnexesComposee> g(orvane::Creer<TGestionDonneesAnnexesComposee>(true));
  g->gestions_ = std::move(gestions);
  return g;
}

void TGestionDonneesAnnexesComposee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  // The cast loses nothing: gestions_ is filled by Creer, which refuses more than 255, or by
  // Deserialiser, which reads a count byte.
  formateur->EcrireByte(static_cast<uint8_t>(gestions_.size()));
  for (const IPtr<IGestionDonneesAnnexes>& gestion : gestions_) formateur->EcrireObjet(gestion.get(), format);
}

void TGestionDonneesAnnexesComposee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  const uint8_t nombre = formateur->LireByte();
  // Filled apart and moved in at the end, so a failed read leaves the current managers in place.
  TypeGestionsDonneesAnnexes gestions;
  for (uint8_t i = 0; i < nombre; ++i) {
    IPtr<IGestionDonneesAnnexes> gestion = Interroger<IGestionDonneesAnnexes>(formateur->LireObjet(format));
    // Nil when the object read is nil or is not an annex data manager; raising avoids a nil entry
    // that the loops over gestions_ would call.
    if (!gestion) throw Exception(SDonneesAnnexesIncorrectes);
    gestions.push_back(std::move(gestion));
  }
  gestions_ = std::move(gestions);
}

void TGestionDonneesAnnexesComposee::EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) {
  for (const IPtr<IGestionDonneesAnnexes>& gestion : gestions_) gestion->EcrireDonneesAnnexes(formateur, autorisations);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesComposee::LireDonneesAnnexes(IFormatter* formateur,
                                                                                     int32_t autorisations) {
  TypeTransactionsBackendServices transactions;
  // Each manager must read its part even when an earlier one gave no transaction, as the next part
  // starts where it stops. For a token and languages manager under 0x100, the first gives nil and
  // the second's transaction is returned as it is. If a read raises, nothing has begun, so nothing
  // has to be ended.
  for (const IPtr<IGestionDonneesAnnexes>& gestion : gestions_) {
    if (IPtr<ITransactionBackendServices> t = gestion->LireDonneesAnnexes(formateur, autorisations)) {
      transactions.push_back(std::move(t));
    }
  }
  if (transactions.empty()) return nullptr;
  if (transactions.size() == 1) return transactions.front();
  return IPtr<ITransactionBackendServices>(orvane::Creer<TTransactionBackendServicesComposee>(std::move(transactions)));
}

bool TGestionDonneesAnnexesComposee::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionDonneesAnnexes>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

// Composite transaction

TTransactionBackendServicesComposee::TTransactionBackendServicesComposee(TypeTransactionsBackendServices transactions)
    : TObjetInterfacable(true), transactions_(std::move(transactions)) {}

void TTransactionBackendServicesComposee::Debuter(QStringList* trace) {
  debutees_ = 0;
  try {
    for (const IPtr<ITransactionBackendServices>& t : transactions_) {
      t->Debuter(trace);
      // Counted once Debuter has returned, so a transaction that fails to begin is not among those
      // ended.
      ++debutees_;
    }
  } catch (...) {
    // The failure to begin goes on, whatever ending the others raises.
    TerminerDebutees();
    // Raises the failure of Debuter again; the one that TerminerDebutees may return is dropped.
    throw;
  }
}

// Raises after the last ending, so one failure does not keep the others from restoring their
// state. A second call finds debutees_ at 0 and does nothing.
void TTransactionBackendServicesComposee::Terminer() {
  if (const std::exception_ptr erreur = TerminerDebutees()) std::rethrow_exception(erreur);
}

std::exception_ptr TTransactionBackendServicesComposee::TerminerDebutees() {
  std::exception_ptr erreur;
  while (debutees_ > 0) {
    // Lowered before the call: it gives the index of the last one begun, and an ending that raises
    // is not tried again. With three begun, the order is 2, 1, 0.
    --debutees_;
    try {
      transactions_[debutees_]->Terminer();
    } catch (...) {
      // Keeps the first failure met, that of the transaction begun latest among those that fail.
      if (!erreur) erreur = std::current_exception();
    }
  }
  return erreur;
}

bool TTransactionBackendServicesComposee::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITransactionBackendServices>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// The transactions and the token memory are not declared: they derive from TObjetInterfacable and
// have no serialised form.
void DeclarerMetaInfosDonneesAnnexesSession() {
  TGestionDonneesAnnexesJetonsLogin::DeclarerMetaInfoClasse();
  TGestionDonneesAnnexesPreferencesLinguistiques::DeclarerMetaInfoClasse();
  TGestionDonneesAnnexesComposee::DeclarerMetaInfoClasse();
}

}  // namespace orvane
