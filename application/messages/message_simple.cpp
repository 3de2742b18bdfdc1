/*
 * Sends messages and questions to the service on top of a registered stack, and gives a fixed
 * answer when no service can be reached. The short forms fill in the parameters and end in the
 * free MessageSimple, which checks the thread, fetches the stack and forwards the call; messages
 * with a delay follow their own parallel path. The registry is consulted at each call, so a stack
 * registered later is picked up without further setup.
 */
#include "application/messages/message_simple.h"

#include "application/identite/affichage.h"
#include "foundation/systeme/thread.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>

#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcMessages, "orvane.application.messages")

// A message asked off the main thread gets its fixed answer without a window;
// the trace shows which question was taken as answered.
void TracerHorsThreadPrincipal(const QString& texte, const QString& titre, int32_t reponse) {
  qCWarning(lcMessages).noquote() << "message hors du thread principal, réponse" << reponse << "sans fenêtre :" << titre
                                  << "|" << texte;
}

}  // namespace

TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* initial) : TObjetInterfacable(true) {
  // Null is refused here and in Empiler, so a null result from Haut can only mean an empty stack.
  if (initial) FServices.emplace_back(initial);
}

bool TPileGestionMessageSimple::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPileGestionMessageSimple>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IGestionMessageSimple> TPileGestionMessageSimple::Haut() const {
  // The result is a counted reference, not a view into the vector: a service that calls Depiler or
  // Empiler while its box is open leaves the caller's pointer valid.
  return FServices.empty() ? nullptr : FServices.back();
}

int32_t TPileGestionMessageSimple::MessageSimple(bool afficher, const QString& texte, const QString& titre,
                                                 TypeMessageSimple type, TypeBoutonsMessage boutons, QObject* contenu,
                                                 bool ajusterLargeur, bool attendre, uint8_t modalite,
                                                 uint8_t options) {
  const IPtr<IGestionMessageSimple> haut = Haut();
  if (!haut) return kResultatOui;
  return haut->MessageSimple(afficher, texte, titre, type, boutons, contenu, ajusterLargeur, attendre, modalite,
                             options);
}

int32_t TPileGestionMessageSimple::MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai,
                                                    TypeMessageSimple type, TypeBoutonsMessage boutons, bool attendre,
                                                    uint8_t modalite, uint8_t options) {
  const IPtr<IGestionMessageSimple> haut = Haut();
  // The answer is 0 here but 6 in MessageSimple. AfficherMessageAvecDelai therefore returns 0 when
  // a stack is registered but empty, and 6 when none is registered.
  if (!haut) return 0;
  return haut->MessageAvecDelai(texte, titre, delai, type, boutons, attendre, modalite, options);
}

void TPileGestionMessageSimple::Empiler(IGestionMessageSimple* service) {
  if (service) FServices.emplace_back(service);
}

IPtr<IGestionMessageSimple> TPileGestionMessageSimple::Depiler() {
  if (FServices.empty()) return nullptr;
  // Moved out before pop_back destroys the slot, so the stack's reference passes to the caller.
  IPtr<IGestionMessageSimple> haut = std::move(FServices.back());
  FServices.pop_back();
  return haut;
}

IPtr<IPileGestionMessageSimple> GestionMessageSimpleCourante(TDictionnaireExtensions* dictionnaire) {
  // Tested before the registry is touched. Null thus stands both for the wrong thread and for no
  // stack, which is why the routines below test the thread themselves first.
  if (!TThread::EstThreadPrincipal()) return nullptr;
  TDictionnaireExtensions& d =
      dictionnaire ? *dictionnaire : TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  IPtr<IPileGestionMessageSimple> pile;
  // The outcome is read from the pointer, which callers must test before use.
  d.TryGetExtension(pile);
  return pile;
}

int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                      TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                      uint8_t modalite, uint8_t options, TDictionnaireExtensions* dictionnaire) {
  // Repeats the test of GestionMessageSimpleCourante so that this case can be traced and never
  // reaches the standard error branch. A call with afficher false leaves no trace, since nothing
  // was to be shown.
  if (!TThread::EstThreadPrincipal()) {
    if (afficher) TracerHorsThreadPrincipal(texte, titre, kResultatOui);
    return kResultatOui;
  }
  const IPtr<IPileGestionMessageSimple> pile = GestionMessageSimpleCourante(dictionnaire);
  if (!pile) {
    // Without windows nor a display, the standard error is the only place the user looks.
    if (afficher && AffichageAbsent()) {
      // With the title "Export" and the text "Fini" the line reads "Export : Fini"; without a
      // title it is "Fini" alone. Qt::endl also flushes the stream.
      QTextStream erreur(stderr);
      if (!titre.isEmpty()) erreur << titre << u" : "_qs;
      erreur << texte << Qt::endl;
    }
    return kResultatOui;
  }
  return pile->MessageSimple(afficher, texte, titre, type, boutons, contenu, ajusterLargeur, attendre, modalite,
                             options);
}

int32_t AfficherMessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                                 TypeBoutonsMessage boutons, bool attendre, uint8_t modalite, uint8_t options,
                                 TDictionnaireExtensions* dictionnaire) {
  if (!TThread::EstThreadPrincipal()) {
    // There is no afficher parameter here, so the trace is unconditional.
    TracerHorsThreadPrincipal(texte, titre, kResultatOui);
    return kResultatOui;
  }
  const IPtr<IPileGestionMessageSimple> pile = GestionMessageSimpleCourante(dictionnaire);
  // Unlike MessageSimple, nothing is written on the standard error in this case.
  if (!pile) return kResultatOui;
  return pile->MessageAvecDelai(texte, titre, delai, type, boutons, attendre, modalite, options);
}

namespace {

// A fixed form: shown at once, waited for, without content or fitting.
int32_t FormeFixe(const QString& texte, const QString& titre, TypeMessageSimple type, TypeBoutonsMessage boutons,
                  uint8_t options, TDictionnaireExtensions* dictionnaire) {
  // In order, the bare values mean: show it, no content control, no width fitting, wait for the
  // box to close.
  return MessageSimple(true, texte, titre, type, boutons, nullptr, false, true, kModaliteParDefaut, options,
                       dictionnaire);
}

}  // namespace

int32_t AfficherInformation(const QString& texte, const QString& titre, uint8_t options,
                            TDictionnaireExtensions* dictionnaire) {
  return FormeFixe(texte, titre, tmsInformation, kBoutonMessageOk, options, dictionnaire);
}

int32_t DemanderConfirmation(const QString& texte, const QString& titre, uint8_t options,
                             TDictionnaireExtensions* dictionnaire) {
  // The two bits combine to 1 | 2 = 3.
  return FormeFixe(texte, titre, tmsConfirmation, kBoutonMessageOui | kBoutonMessageNon, options, dictionnaire);
}

int32_t AfficherMessage(const QString& texte, uint8_t options, TDictionnaireExtensions* dictionnaire) {
  return FormeFixe(texte, QString(), tmsMessage, kBoutonMessageOk, options, dictionnaire);
}

int32_t AfficherMessageAvecTitre(const QString& texte, const QString& titre, uint8_t options,
                                 TDictionnaireExtensions* dictionnaire) {
  return FormeFixe(texte, titre, tmsMessage, kBoutonMessageOk, options, dictionnaire);
}

int32_t AfficherResultat(IResultat* resultat, const QString& titre, bool laisserAfficher, uint8_t modalite,
                         bool ajusterLargeur, TDictionnaireExtensions* dictionnaire) {
  if (!resultat) return kResultatOk;
  // This test comes before the thread and the registry are looked at, so the answer is 1 on any
  // thread.
  if (laisserAfficher && resultat->AffichageAutonome()) return kResultatOk;
  // Once this point is reached the answer comes from MessageSimple: 6, not 1, off the main thread
  // or without a stack. The options are 0, so the result's text is shown as it is and not read as
  // HTML.
  return MessageSimple(true, TexteCompletResultat(resultat, 0), titre,
                       resultat->EstErreur() ? tmsInformation : tmsMessage, kBoutonMessageOk, nullptr, ajusterLargeur,
                       true, modalite, 0, dictionnaire);
}

}  // namespace orvane
