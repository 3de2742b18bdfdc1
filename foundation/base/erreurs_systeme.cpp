/*
 * Turns an errno value into a French sentence and wraps it, with the name of the failing call, in
 * an Exception. TexteSysteme looks in the constant French table first and asks the C library only
 * for codes absent from it; TexteErreurSysteme then places code, text and complement in the
 * pattern. The exception builders rest on that text and leave the throw to their caller. The
 * variants for the last error copy errno before any other work, because loading a text or
 * allocating a string can change it.
 */
#include "foundation/base/erreurs_systeme.h"

#include "foundation/base/format.h"
#include "platform/systeme/lancement_processus.h"

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

// strerror_r comes in two shapes (GNU: returns the text; POSIX: fills the buffer).
[[maybe_unused]] const char* ResultatStrerror(const char* texte, const char*) { return texte; }
// Overload resolution on the return type of strerror_r picks the matching shape at compile time;
// the other overload stays unused, hence maybe_unused. A result other than 0 means the buffer
// holds no usable message, which is reported as nullptr.
[[maybe_unused]] const char* ResultatStrerror(int resultat, const char* tampon) {
  return resultat == 0 ? tampon : nullptr;
}

// Asked only for codes without a French text. A false answer makes TexteSysteme return an empty
// string instead of a filler sentence.
bool CodeConnu(int32_t code) {
#if defined(__GLIBC__)
  // glibc answers "Unknown error N" for codes it does not know; that is no message.
  return strerrordesc_np(code) != nullptr;
#else
  // Without glibc's description table only negative codes can be ruled out here; the others go on
  // to strerror_r.
  return code >= 0;
#endif
}

// The system's texts in French, by error code: the console speaks French
// whatever the machine's locale, as the system's own texts do on a French
// installation.
struct TexteCode {
  // The errno value, or the platform's own code in the last entry; this is the search key of
  // TexteFrancais.
  int32_t code;
  // Points to a UTF-16 literal, which lives as long as the program, so a lookup can hand out the
  // pointer without copying.
  const char16_t* texte;
};
// Searched from the top, so the first entry wins if two codes have the same value. Names that
// share a value need one entry: on Linux EWOULDBLOCK equals EAGAIN and gets the same text. A code
// added here stops using the system's message.
constexpr TexteCode kTextesFrancais[] = {
    {0, u"Succès"},
    {EPERM, u"Opération non permise"},
    {ENOENT, u"Aucun fichier ou dossier de ce nom"},
    {ESRCH, u"Aucun processus de ce type"},
    {EINTR, u"Appel système interrompu"},
    {EIO, u"Erreur d'entrée-sortie"},
    {ENXIO, u"Aucun périphérique ni adresse de ce type"},
    {E2BIG, u"Liste d'arguments trop longue"},
    {ENOEXEC, u"Format d'exécutable incorrect"},
    {EBADF, u"Descripteur de fichier incorrect"},
    {ECHILD, u"Aucun processus enfant"},
    {EAGAIN, u"Ressource temporairement indisponible"},
    {ENOMEM, u"Impossible d'allouer de la mémoire"},
    {EACCES, u"Permission non accordée"},
    {EFAULT, u"Adresse incorrecte"},
    {ENOTBLK, u"Périphérique de type bloc requis"},
    {EBUSY, u"Périphérique ou ressource occupé"},
    {EEXIST, u"Le fichier existe"},
    {EXDEV, u"Lien entre périphériques invalide"},
    {ENODEV, u"Aucun périphérique de ce type"},
    {ENOTDIR, u"N'est pas un dossier"},
    {EISDIR, u"Est un dossier"},
    {EINVAL, u"Argument invalide"},
    {ENFILE, u"Trop de fichiers ouverts dans le système"},
    {EMFILE, u"Trop de fichiers ouverts"},
    {ENOTTY, u"Ioctl inapproprié pour ce périphérique"},
    {ETXTBSY, u"Fichier exécutable occupé"},
    {EFBIG, u"Fichier trop volumineux"},
    {ENOSPC, u"Plus d'espace disponible sur le périphérique"},
    {ESPIPE, u"Positionnement impossible"},
    {EROFS, u"Système de fichiers en lecture seule"},
    {EMLINK, u"Trop de liens"},
    {EPIPE, u"Tube brisé"},
    {EDOM, u"Argument numérique hors du domaine"},
    {ERANGE, u"Résultat numérique hors limites"},
    {EDEADLK, u"Interblocage de ressource évité"},
    {ENAMETOOLONG, u"Nom de fichier trop long"},
    {ENOLCK, u"Aucun verrou disponible"},
    {ENOSYS, u"Fonction non implémentée"},
    {ENOTEMPTY, u"Le dossier n'est pas vide"},
    {ELOOP, u"Trop de niveaux de liens symboliques"},
    {ENOMSG, u"Aucun message du type voulu"},
    {EIDRM, u"Identifiant supprimé"},
    {ECHRNG, u"Numéro de canal hors limites"},
    {EL2NSYNC, u"Niveau 2 non synchronisé"},
    {EL3HLT, u"Niveau 3 arrêté"},
    {EL3RST, u"Niveau 3 réinitialisé"},
    {ELNRNG, u"Numéro de lien hors limites"},
    {EUNATCH, u"Pilote de protocole non attaché"},
    {ENOCSI, u"Aucune structure CSI disponible"},
    {EL2HLT, u"Niveau 2 arrêté"},
    {EBADE, u"Échange invalide"},
    {EBADR, u"Descripteur de requête invalide"},
    {EXFULL, u"Échange plein"},
    {ENOANO, u"Aucune anode"},
    {EBADRQC, u"Code de requête invalide"},
    {EBADSLT, u"Emplacement invalide"},
    {EBFONT, u"Format de fichier de police incorrect"},
    {ENOSTR, u"Le périphérique n'est pas un flux"},
    {ENODATA, u"Aucune donnée disponible"},
    {ETIME, u"Délai du minuteur expiré"},
    {ENOSR, u"Plus de ressources de flux"},
    {ENONET, u"La machine n'est pas sur le réseau"},
    {ENOPKG, u"Paquet non installé"},
    {EREMOTE, u"L'objet est distant"},
    {ENOLINK, u"Le lien a été coupé"},
    {EADV, u"Erreur d'annonce"},
    {ESRMNT, u"Erreur de srmount"},
    {ECOMM, u"Erreur de communication à l'envoi"},
    {EPROTO, u"Erreur de protocole"},
    {EMULTIHOP, u"Tentative de sauts multiples"},
    {EDOTDOT, u"Erreur propre à RFS"},
    {EBADMSG, u"Message incorrect"},
    {EOVERFLOW, u"Valeur trop grande pour le type de données"},
    {ENOTUNIQ, u"Nom non unique sur le réseau"},
    {EBADFD, u"Descripteur de fichier dans un mauvais état"},
    {EREMCHG, u"Adresse distante changée"},
    {ELIBACC, u"Impossible d'accéder à une bibliothèque partagée nécessaire"},
    {ELIBBAD, u"Accès à une bibliothèque partagée corrompue"},
    {ELIBSCN, u"Section .lib corrompue dans a.out"},
    {ELIBMAX, u"Tentative de lier trop de bibliothèques partagées"},
    {ELIBEXEC, u"Impossible d'exécuter directement une bibliothèque partagée"},
    {EILSEQ, u"Caractère multioctet ou étendu invalide ou incomplet"},
    {ERESTART, u"L'appel système interrompu doit être relancé"},
    {ESTRPIPE, u"Erreur de tube de flux"},
    {EUSERS, u"Trop d'utilisateurs"},
    {ENOTSOCK, u"Opération de socket sur autre chose qu'un socket"},
    {EDESTADDRREQ, u"Adresse de destination requise"},
    {EMSGSIZE, u"Message trop long"},
    {EPROTOTYPE, u"Type de protocole incorrect pour le socket"},
    {ENOPROTOOPT, u"Protocole non disponible"},
    {EPROTONOSUPPORT, u"Protocole non pris en charge"},
    {ESOCKTNOSUPPORT, u"Type de socket non pris en charge"},
    {EOPNOTSUPP, u"Opération non prise en charge"},
    {EPFNOSUPPORT, u"Famille de protocoles non prise en charge"},
    {EAFNOSUPPORT, u"Famille d'adresses non prise en charge par le protocole"},
    {EADDRINUSE, u"Adresse déjà utilisée"},
    {EADDRNOTAVAIL, u"Impossible d'attribuer l'adresse demandée"},
    {ENETDOWN, u"Le réseau ne fonctionne pas"},
    {ENETUNREACH, u"Le réseau n'est pas accessible"},
    {ENETRESET, u"Le réseau a coupé la connexion à sa réinitialisation"},
    {ECONNABORTED, u"Connexion abandonnée par le logiciel"},
    {ECONNRESET, u"Connexion réinitialisée par le correspondant"},
    {ENOBUFS, u"Aucun espace de tampon disponible"},
    {EISCONN, u"Le point de communication est déjà connecté"},
    {ENOTCONN, u"Le point de communication n'est pas connecté"},
    {ESHUTDOWN, u"Envoi impossible après l'arrêt du point de communication"},
    {ETOOMANYREFS, u"Trop de références : raccordement impossible"},
    {ETIMEDOUT, u"Délai de connexion dépassé"},
    {ECONNREFUSED, u"Connexion refusée"},
    {EHOSTDOWN, u"L'hôte ne répond pas"},
    {EHOSTUNREACH, u"Aucune route vers l'hôte"},
    {EALREADY, u"Opération déjà en cours"},
    {EINPROGRESS, u"Opération en cours"},
    {ESTALE, u"Descripteur de fichier obsolète"},
    {EUCLEAN, u"La structure doit être nettoyée"},
    {ENOTNAM, u"N'est pas un fichier de type nommé XENIX"},
    {ENAVAIL, u"Aucun sémaphore XENIX disponible"},
    {EISNAM, u"Est un fichier de type nommé"},
    {EREMOTEIO, u"Erreur d'entrée-sortie distante"},
    {EDQUOT, u"Quota de disque dépassé"},
    {ENOMEDIUM, u"Aucun support trouvé"},
    {EMEDIUMTYPE, u"Type de support incorrect"},
    {ECANCELED, u"Opération annulée"},
    {ENOKEY, u"Clé requise non disponible"},
    {EKEYEXPIRED, u"La clé a expiré"},
    {EKEYREVOKED, u"La clé a été révoquée"},
    {EKEYREJECTED, u"La clé a été refusée par le service"},
    {EOWNERDEAD, u"Le propriétaire a disparu"},
    {ENOTRECOVERABLE, u"État non récupérable"},
    {ERFKILL, u"Opération impossible à cause du blocage radio (RF-kill)"},
    {EHWPOISON, u"La page mémoire présente une erreur matérielle"},
    // The platform's own code: an opening that finds no application.
    {plateforme::kErreurAucuneApplication,
     u"Aucune application n'est associée au fichier spécifié pour cette opération"},
};

// A linear search, which needs no sorted table. The nullptr for an absent code is not an error: it
// sends TexteSysteme on to the C library.
const char16_t* TexteFrancais(int32_t code) {
  for (const TexteCode& t : kTextesFrancais)
    if (t.code == code) return t.texte;
  return nullptr;
}

// Tells which characters TexteSysteme cuts from the end of a system message. It is applied from
// the end backwards, so full stops and blanks inside the sentence survive.
bool AEnlever(QChar c) { return c == u'.' || c.isSpace() || c.category() == QChar::Other_Control; }

}  // namespace

QString MotifErreurSysteme::Charger() const {
  // A resource is held by pointer and loaded at each call, so the text follows the language in use
  // at that moment; the resource must therefore outlive the pattern object.
  if (const auto* ressource = std::get_if<const TexteRessource*>(&motif_)) return (*ressource)->Charger();
  // The variant has just two alternatives, so once the resource is ruled out the plain text is the
  // one held, and it is returned untranslated.
  return std::get<QString>(motif_);
}

// Tries three sources in order: the French table, then the check that the code is known, then
// strerror_r. An empty result means no message, and the callers still format it, so the report
// keeps its code.
QString TexteSysteme(int32_t code) {
  if (const char16_t* francais = TexteFrancais(code)) return QString::fromUtf16(francais);
  if (!CodeConnu(code)) return QString();
  // Local to the call, so threads do not share it. The GNU shape may leave it untouched and return
  // a text of its own, which is why the code below reads the returned pointer and not the buffer.
  char tampon[256] = {};
  // The text in the language of the current messages locale.
  const char* texte = ResultatStrerror(strerror_r(code, tampon, sizeof tampon), tampon);
  // Reached when the POSIX shape reported a failure; it gives the same empty answer as an unknown
  // code.
  if (texte == nullptr) return QString();
  QString resultat = QString::fromLocal8Bit(texte);
  // Counts back from the end to the last character to keep, then cuts once. For "Bad thing.\r\n"
  // the line feed, the carriage return and the full stop go, in that order; a text made only of
  // such characters ends up empty.
  qsizetype fin = resultat.size();
  while (fin > 0 && AEnlever(resultat[fin - 1])) --fin;
  resultat.truncate(fin);
  return resultat;
}

// The order of the arguments is a contract with every pattern: 0 is the code, 1 the system's text,
// 2 the complement. With the standard pattern, code 2 (ENOENT) and complement "open" give "Erreur
// interne (open, 0x00000002) : Aucun fichier ou dossier de ce nom". A pattern that Format refuses
// raises EConvertError from here.
QString TexteErreurSysteme(const MotifErreurSysteme& motif, int32_t code, QStringView complement) {
  const QString texteMotif = motif.Charger();
  return Format(texteMotif, {code, TexteSysteme(code), complement.toString()});
}

QString TexteDerniereErreurSysteme(const MotifErreurSysteme& motif, QStringView complement) {
  // Copied before the pattern is loaded and formatted, as either step may overwrite errno.
  const int32_t code = DerniereErreurSysteme();
  return TexteErreurSysteme(motif, code, complement);
}

// The finished text goes to the constructor that takes a plain message, so a percent sign in the
// system's text or the complement is not read as a format again.
Exception ExceptionErreurSysteme(const MotifErreurSysteme& motif, int32_t code, QStringView complement) {
  return Exception(TexteErreurSysteme(motif, code, complement));
}

Exception ExceptionDerniereErreurSysteme(const MotifErreurSysteme& motif, QStringView complement) {
  // Read first and then passed along as a value, so nothing further down depends on errno.
  const int32_t code = DerniereErreurSysteme();
  return ExceptionErreurSysteme(motif, code, complement);
}

// The name of the call arrives as a view and becomes a string only after errno has been copied.
// The characters behind the view need to live only for this call, since the message holds its own
// copy.
Exception ExceptionDerniereErreurSysteme(QStringView appel) {
  const int32_t code = DerniereErreurSysteme();
  return ExceptionErreurSysteme(SErreurInterneSysteme, code, appel);
}

// errno is separate for each thread, so a failure in another thread does not show here. It means
// something only after a call that failed, since successful calls do not reset it.
int32_t DerniereErreurSysteme() { return errno; }

// On success errno is not consulted, as it may still hold an older failure: with true the answer
// is 0 even if errno is 2. On failure, call it before anything else can change errno.
int32_t CodeErreurAppel(bool resultat) { return resultat ? 0 : DerniereErreurSysteme(); }

}  // namespace orvane
