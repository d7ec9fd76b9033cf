/* Launches a program and watches the screen from the moment of launch: the
 * top-left WIDTHxHEIGHT of the root window (where a window maps on a display
 * without a window manager) is grabbed every few milliseconds, and each
 * distinct frame is judged by its pixels alone.
 *
 *   screen-watch [options] -- PROGRAM ARGS...
 *     --size WxH          the area watched (default 1280x820)
 *     --ignore-right N    leave the rightmost N columns out when frames are
 *                         compared: the overlay scroll indicator shows and
 *                         fades there on its own schedule (default 0)
 *     --background RRGGBB the application's background colour (default 1a1a1a)
 *     --until background  stop at the first frame filled with the background
 *     --reference FILE    stop at the first frame that matches FILE (raw RGBX)
 *     --save FILE         no reference: stop once the screen has held still for
 *                         --settle ms after the background, and save it to FILE
 *     --dump DIR          write each distinct frame as DIR/NNNN-<ms>.ppm
 *     --timeout MS        give up after MS (default 60000)
 *
 * Prints one JSON line with the times in milliseconds since launch, then waits
 * for its standard input to close (or a line) before it stops the program with
 * SIGTERM, so that the caller can look at the running program meanwhile. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { GRAB_INTERVAL_US = 5000 };
/* A pixel counts as changed when a channel moves by more than this. */
enum { CHANNEL_TOLERANCE = 24 };

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int near(int a, int b, int tolerance) { return a - b <= tolerance && b - a <= tolerance; }

/* Columns at or right of this one are not compared (see --ignore-right). */
static int compared_width, frame_width;

/* Pixels are 32-bit little-endian XRGB, as a 24-bit depth Xvfb gives them. */
static size_t changed_pixels(const uint32_t* a, const uint32_t* b, size_t count) {
    size_t changed = 0;
    for (size_t i = 0; i < count; i++) {
        if (a[i] == b[i] || (int)(i % frame_width) >= compared_width) continue;
        uint32_t x = a[i], y = b[i];
        if (!near(x & 0xff, y & 0xff, CHANNEL_TOLERANCE) || !near((x >> 8) & 0xff, (y >> 8) & 0xff, CHANNEL_TOLERANCE) ||
            !near((x >> 16) & 0xff, (y >> 16) & 0xff, CHANNEL_TOLERANCE))
            changed++;
    }
    return changed;
}

struct census {
    size_t background, white;
};

static struct census count_kinds(const uint32_t* pixels, size_t count, uint32_t background) {
    struct census c = {0, 0};
    for (size_t i = 0; i < count; i++) {
        uint32_t p = pixels[i];
        int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (near(r, (background >> 16) & 0xff, 3) && near(g, (background >> 8) & 0xff, 3) && near(b, background & 0xff, 3))
            c.background++;
        else if (r >= 0xe0 && g >= 0xe0 && b >= 0xe0)
            c.white++;
    }
    return c;
}

static void write_ppm(const char* path, const uint32_t* pixels, int width, int height) {
    FILE* file = fopen(path, "wb");
    if (!file) return;
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (size_t i = 0; i < (size_t)width * height; i++) {
        unsigned char rgb[3] = {(pixels[i] >> 16) & 0xff, (pixels[i] >> 8) & 0xff, pixels[i] & 0xff};
        fwrite(rgb, 1, 3, file);
    }
    fclose(file);
}

static int usage(void) {
    fprintf(stderr, "usage: screen-watch [--size WxH] [--ignore-right N] [--background RRGGBB] [--until background | --reference FILE | "
                    "--save FILE] [--settle MS] [--dump DIR] [--timeout MS] -- PROGRAM ARGS...\n");
    return 2;
}

int main(int argc, char** argv) {
    int width = 1280, height = 820, ignore_right = 0;
    uint32_t background = 0x1a1a1a;
    const char *reference_path = NULL, *save_path = NULL, *dump_dir = NULL;
    int until_background = 0;
    double timeout = 60000, settle = 2500;
    int i = 1;
    for (; i < argc; i++) {
        const char* option = argv[i];
        if (!strcmp(option, "--")) {
            i++;
            break;
        }
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (!strcmp(option, "--size")) {
            if (sscanf(value, "%dx%d", &width, &height) != 2) return usage();
        } else if (!strcmp(option, "--ignore-right")) {
            ignore_right = atoi(value);
        } else if (!strcmp(option, "--background")) {
            background = (uint32_t)strtoul(value, NULL, 16);
        } else if (!strcmp(option, "--until")) {
            if (strcmp(value, "background")) return usage();
            until_background = 1;
        } else if (!strcmp(option, "--reference")) {
            reference_path = value;
        } else if (!strcmp(option, "--save")) {
            save_path = value;
        } else if (!strcmp(option, "--settle")) {
            settle = atof(value);
        } else if (!strcmp(option, "--dump")) {
            dump_dir = value;
        } else if (!strcmp(option, "--timeout")) {
            timeout = atof(value);
        } else {
            return usage();
        }
    }
    if (i >= argc || (!until_background && !reference_path && !save_path)) return usage();
    const size_t count = (size_t)width * height;
    frame_width = width;
    compared_width = width - ignore_right;

    uint32_t* reference = NULL;
    if (reference_path) {
        reference = malloc(count * 4);
        FILE* file = fopen(reference_path, "rb");
        if (!file || fread(reference, 4, count, file) != count) {
            fprintf(stderr, "screen-watch: cannot read the reference %s\n", reference_path);
            return 1;
        }
        fclose(file);
    }

    Display* display = XOpenDisplay(NULL);
    if (!display || !XShmQueryExtension(display)) {
        fprintf(stderr, "screen-watch: no display with the shared-memory extension\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XShmSegmentInfo shm;
    XImage* image = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)),
                                    DefaultDepth(display, DefaultScreen(display)), ZPixmap, NULL, &shm, width, height);
    if (!image || image->bits_per_pixel != 32) {
        fprintf(stderr, "screen-watch: the display is not 24-bit colour\n");
        return 1;
    }
    shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, NULL); /* freed once both sides detach */

    uint32_t* frame = malloc(count * 4);
    uint32_t* previous = malloc(count * 4);
    uint32_t* before = malloc(count * 4);
    uint32_t* still = malloc(count * 4); /* the frame the screen is holding, for --save */
    /* Copies the grab row by row: a row of the image may be longer than the area. */
#define GRAB(into)                                                                                  \
    do {                                                                                            \
        XShmGetImage(display, root, image, 0, 0, AllPlanes);                                        \
        for (int row = 0; row < height; row++)                                                      \
            memcpy((into) + (size_t)row * width, image->data + (size_t)row * image->bytes_per_line, \
                   (size_t)width * 4);                                                              \
    } while (0)
    GRAB(before);
    memcpy(previous, before, count * 4);
    memcpy(still, before, count * 4);

    const double launched = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[i], argv + i);
        fprintf(stderr, "screen-watch: cannot run %s\n", argv[i]);
        _exit(127);
    }

    /* A frame that differs from the reference or the held frame in at most this
     * many pixels counts as the same screen: a blinking caret is not a change. */
    const size_t same_screen = count / 1000;
    double first_change = -1, first_background = -1, done = -1, still_since = -1, first_white = -1;
    int still_filled = 1;
    const char* first_kind = "none";
    int frames = 0, distinct = 0, other_frames = 0;
    double other_from = -1, other_until = -1;
    for (;;) {
        usleep(GRAB_INTERVAL_US);
        GRAB(frame);
        const double at = now_ms() - launched;
        frames++;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "screen-watch: %s ended before the screen was ready\n", argv[i]);
            return 1;
        }
        if (memcmp(frame, previous, count * 4) != 0) {
            distinct++;
            memcpy(previous, frame, count * 4);
            struct census kinds = count_kinds(frame, count, background);
            const int filled = kinds.background >= count - count / 100;
            const int whitish = kinds.white >= count / 100;
            if (first_change < 0 && changed_pixels(frame, before, count) > 0) {
                first_change = at;
                first_kind = filled ? "background" : whitish ? "white" : "other";
            }
            if (first_change >= 0 && first_background < 0 && filled) first_background = at;
            if (first_change >= 0 && whitish && first_white < 0) first_white = at;
            if (dump_dir) {
                char path[4096];
                snprintf(path, sizeof path, "%s/%04d-%06.0f.ppm", dump_dir, distinct, at);
                write_ppm(path, frame, width, height);
            }
            int finished = 0;
            if (until_background)
                finished = filled;
            else if (reference)
                finished = changed_pixels(frame, reference, count) <= same_screen;
            if (!finished && first_change >= 0 && !filled) {
                other_frames++;
                if (other_from < 0) other_from = at;
                other_until = at;
            }
            if (finished) {
                done = at;
                break;
            }
            if (save_path && changed_pixels(frame, still, count) > same_screen) {
                memcpy(still, frame, count * 4);
                still_since = at;
                still_filled = filled;
            }
        }
        if (save_path && first_background >= 0 && still_since >= 0 && !still_filled && at - still_since >= settle) {
            FILE* file = fopen(save_path, "wb");
            if (!file || fwrite(still, 4, count, file) != count) {
                fprintf(stderr, "screen-watch: cannot write %s\n", save_path);
                return 1;
            }
            fclose(file);
            done = still_since;
            break;
        }
        if (at > timeout) break;
    }

    printf("{\"pid\":%d,\"ok\":%s,\"firstChangeMs\":%.1f,\"firstKind\":\"%s\",\"firstBackgroundMs\":%.1f,"
           "\"doneMs\":%.1f,\"firstWhiteMs\":%.1f,\"otherFrames\":%d,\"otherFromMs\":%.1f,\"otherUntilMs\":%.1f,"
           "\"frames\":%d,\"distinctFrames\":%d}\n",
           (int)child, done >= 0 ? "true" : "false", first_change, first_kind, first_background, done, first_white,
           other_frames, other_from, other_until, frames, distinct);
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin) == NULL && errno == EINTR) {
    }
    kill(child, SIGTERM);
    for (int wait = 0; wait < 100; wait++) {
        if (waitpid(child, NULL, WNOHANG) == child) return 0;
        usleep(50000);
    }
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return 0;
}
