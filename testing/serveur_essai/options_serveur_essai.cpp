/*
 * Turns command-line arguments into server options, or into one French error text. The arguments
 * are read in one pass, then the combinations are checked, so the order of options does not matter
 * to those checks. The scenario is merged between two groups of checks, which makes its faults
 * subject to the protocol's limits too. Helpers report a bad value by throwing Refus, which the
 * public entry point turns into a false result.
 */
#include "testing/serveur_essai/options_serveur_essai.h"

#include <QFile>

#include <sys/un.h>

#include <limits>

namespace orvane::test {

namespace {

// Thrown by the helpers and by Analyser, and caught in AnalyserArgumentsServeurEssai; it carries
// the text shown to the user.
struct Refus {
  QString texte;
};

// An unsigned decimal number from 0 to max, digits only.
uint64_t Nombre(const QString& option, const QString& valeur, uint64_t max) {
  // Checked by hand because toULongLong also accepts a sign or surrounding spaces. An empty value
  // is refused here, and a number too large for 64 bits clears ok during the conversion.
  bool ok = !valeur.isEmpty();
  for (const QChar c : valeur) ok = ok && c >= u'0' && c <= u'9';
  const qulonglong n = ok ? valeur.toULongLong(&ok) : 0;
  if (!ok || n > max)
    throw Refus{u"Valeur incorrecte pour l'option %1 : « %2 » (un entier de 0 à %3 est attendu)."_qs.arg(option, valeur)
                    .arg(max)};
  return n;
}

// A socket path must fit a socket address.
void VerifierChemin(const QString& option, const QString& chemin) {
  // Counts encoded bytes, not characters, and keeps one for the final NUL: with a sun_path of 108
  // bytes, as on Linux, 107 pass and 108 are refused.
  if (static_cast<size_t>(QFile::encodeName(chemin).size()) >= sizeof(sockaddr_un::sun_path))
    throw Refus{u"Valeur incorrecte pour l'option %1 : le chemin « %2 » est trop long."_qs.arg(option, chemin)};
}

// A probe address: 127.0.0.1:PORT, or a socket path.
void VerifierSonde(const QString& valeur) {
  const QString prefixe = u"127.0.0.1:"_qs;
  if (valeur.startsWith(prefixe)) {
    // Nombre refuses an empty port and 65536; 0 passes it and needs its own refusal, since it
    // means a free port to a listener but nothing to a client.
    if (Nombre(u"--sonder"_qs, valeur.mid(prefixe.size()), 65535) == 0)
      throw Refus{u"Valeur incorrecte pour l'option --sonder : le port 0 n'est pas joignable."_qs};
    return;
  }
  VerifierChemin(u"--sonder"_qs, valeur);
}

QByteArray LireCle(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly))
    throw Refus{u"Impossible de lire la clé de lien « %1 » : %2"_qs.arg(chemin, fichier.errorString())};
  // Reads one byte past the limit, so 4097 bytes reveal a file that is too long without loading
  // the rest of it.
  const QByteArray cle = fichier.read(kTailleMaxCleLien + 1);
  // Tested before the size, or a failed read that returns nothing would be reported as an empty
  // key.
  if (fichier.error() != QFileDevice::NoError)
    throw Refus{u"Impossible de lire la clé de lien « %1 » : %2"_qs.arg(chemin, fichier.errorString())};
  if (cle.isEmpty() || cle.size() > kTailleMaxCleLien)
    throw Refus{u"La clé de lien « %1 » doit compter de 1 à %2 octets."_qs.arg(chemin).arg(kTailleMaxCleLien)};
  return cle;
}

// Fills o as it goes and may throw halfway, so the caller passes a scratch object. A repeated
// option replaces its earlier value, except --sans-reponse and --defaut, which accumulate.
void Analyser(const QStringList& arguments, TOptionsServeurEssai& o) {
  // The valeur lambda moves i onto the value, and the loop then steps past it. The option
  // reference stays bound to its own element, so messages still name the option after that move.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& option = arguments[i];
    // The value of an option that takes one.
    const auto valeur = [&]() -> QString {
      if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
        throw Refus{u"Valeur manquante pour l'option %1."_qs.arg(option)};
      return arguments[++i];
    };
    if (option == u"--socket") {
      o.socket = valeur();
      VerifierChemin(option, o.socket);
    } else if (option == u"--tube") {
      o.tube = valeur();
    } else if (option == u"--port") {
      // Giving 0 still sets the optional, which is how a request for a free port differs from no
      // TCP listener.
      o.port = static_cast<uint16_t>(Nombre(option, valeur(), 65535));
    } else if (option == u"--protocole") {
      const QString v = valeur();
      if (v != u"14" && v != u"3")
        throw Refus{u"Valeur incorrecte pour l'option --protocole : « %1 » (14 ou 3 est attendu)."_qs.arg(v)};
      o.protocole = v == u"14" ? kProtocoleFluxEssai : kProtocoleMessagesEssai;
    } else if (option == u"--scenario") {
      o.fichierScenario = valeur();
    } else if (option == u"--retard-ms") {
      o.retardMillisecondes =
          static_cast<int64_t>(Nombre(option, valeur(), static_cast<uint64_t>(kRetardMaxServeurEssai)));
    } else if (option == u"--sans-reponse") {
      o.sansReponse << valeur();
    } else if (option == u"--defaut") {
      const QString nom = valeur();
      if (!o.defauts.Ajouter(nom))
        throw Refus{u"Défaut inconnu : « %1 » (connus : %2)."_qs.arg(nom, NomsDefautsServeurEssai().join(u", "_qs))};
    } else if (option == u"--journal") {
      o.fichierJournal = valeur();
    } else if (option == u"--cle-lien") {
      o.fichierCleLien = valeur();
    } else if (option == u"--guid-fixes") {
      o.guidFixes = true;
    } else if (option == u"--sonder") {
      o.sonder = valeur();
      VerifierSonde(o.sonder);
    } else if (option == u"--declarer") {
      o.declarer = true;
    } else if (option == u"--muet") {
      o.muet = true;
    } else if (option == u"--identite-sans-drapeau") {
      o.identiteSansDrapeau = true;
    } else if (option == u"--donnees-machine" || option == u"--execution-machine") {
      const QString dossier = valeur();
      // Both options share this branch; the assignment below picks the field from the option's
      // name.
      if (!dossier.startsWith(u'/'))
        throw Refus{u"Valeur incorrecte pour l'option %1 : un chemin absolu est attendu."_qs.arg(option)};
      (option == u"--donnees-machine" ? o.donneesMachine : o.executionMachine) = dossier;
    } else {
      throw Refus{u"Option inconnue : « %1 »."_qs.arg(option)};
    }
  }
  if (!o.socket.isEmpty() && !o.tube.isEmpty())
    throw Refus{u"Les options --socket et --tube s'excluent l'une l'autre."_qs};
  if (o.declarer && !o.socket.isEmpty())
    throw Refus{u"L'option --declarer annonce un tube : l'option --socket n'est pas possible avec elle."_qs};
  // Tests whether a port was given, not its value: --port 0 is refused with protocol 3 as well.
  if (o.protocole == kProtocoleMessagesEssai && o.port)
    throw Refus{u"Le protocole 3 passe par un socket local : l'option --port n'est pas possible avec lui."_qs};
  // Read after the loop, so the command line's own settings are complete when AvecScenario decides
  // which delay wins.
  if (!o.fichierScenario.isEmpty()) {
    QString erreur;
    if (!LireFichierScenarioEssai(o.fichierScenario, o.scenario, erreur)) throw Refus{erreur};
    o = AvecScenario(std::move(o));
  }
  // Must follow the merge: a frame fault named only in the scenario is refused here too.
  if (o.protocole == kProtocoleMessagesEssai && o.defauts.ModifieTrames())
    throw Refus{u"Le protocole 3 n'a pas de trames : les défauts de trames ne s'y appliquent pas."_qs};
  if (o.protocole == kProtocoleMessagesEssai && o.defauts.SansFormeProtocole3())
    throw Refus{
        u"Le protocole 3 n'a ni identifiants ni routage ni autre chiffrement : ce défaut ne s'y applique pas."_qs};
  // Comes last, so a command line refused for another reason never opens the key file.
  if (!o.fichierCleLien.isEmpty()) o.cleLien = LireCle(o.fichierCleLien);
}

}  // namespace

// Each merge step can be repeated: bits are joined with OR, and a method already listed is not
// added again.
TOptionsServeurEssai AvecScenario(TOptionsServeurEssai o) {
  const TScenarioEssai& s = o.scenario;
  o.defauts.bits |= s.defauts.bits;
  for (const QString& methode : s.sansReponse)
    if (!o.sansReponse.contains(methode)) o.sansReponse << methode;
  o.guidFixes = o.guidFixes || s.guidFixes;
  // Zero counts as not set: 0 with a scenario's 250 gives 250, while 100 with 250 stays 100.
  if (o.retardMillisecondes == 0) o.retardMillisecondes = s.retardMillisecondes;
  return o;
}

// On success the whole of options is replaced, including fields set beforehand; on failure it is
// left untouched and only erreur is written.
bool AnalyserArgumentsServeurEssai(const QStringList& arguments, TOptionsServeurEssai& options, QString& erreur) {
  TOptionsServeurEssai lues;
  try {
    Analyser(arguments, lues);
  } catch (const Refus& refus) {
    erreur = refus.texte;
    return false;
  }
  options = std::move(lues);
  return true;
}

QString UsageServeurEssai() {
  return u"Usage : serveur_essai [--socket CHEMIN | --tube NOM] [--port N] [--protocole 14|3] "
         u"[--scenario FICHIER.json]\n"
         u"                      [--retard-ms N] [--sans-reponse METHODE] [--defaut NOM] [--journal FICHIER]\n"
         u"                      [--cle-lien FICHIER] [--guid-fixes] [--declarer] [--sonder CHEMIN|127.0.0.1:PORT]\n"
         u"                      [--donnees-machine DOSSIER] [--execution-machine DOSSIER] [--muet]\n"
         u"                      [--identite-sans-drapeau]"_qs;
}

}  // namespace orvane::test
