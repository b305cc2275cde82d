// Links one layer's library whole with only the layers below it: a call
// upward has nothing to resolve it and the link fails.
int main() {
    return 0;
}
